#!/usr/bin/env bash
# manpage-test.sh PLAYER MANPAGE: the man page documents exactly the options of --help, in
# the same order, so neither can gain or lose one unnoticed.
set -euo pipefail
player="$1" manpage="$2"
help="$("$player" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p')"
# Each option's tag: the line after .TP in the OPTIONS section, such as .BI \-\-frames " N".
man="$(awk '/^\.SH/ { options = ($2 == "OPTIONS") } options && tag { print $2 } { tag = /^\.TP/ }' \
       "$manpage" | sed 's/\\-/-/g')"
[ -n "$help" ] || { echo "no options read from $player --help"; exit 1; }
if [ "$help" != "$man" ]; then
  echo "the options of --help (<) and of $manpage (>) differ:"
  diff <(echo "$help") <(echo "$man") || true
  exit 1
fi
# groff's own complaints are what lintian reports on the package.
warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manpage" 2>&1 >/dev/null)"
[ -z "$warnings" ] || { echo "groff warns about $manpage:"; echo "$warnings"; exit 1; }
echo "$(echo "$help" | wc -l) options, the same in --help and in the man page"
