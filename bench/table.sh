#!/usr/bin/env bash
# Every figure of the speed table for one build, on all the machine's cores and on two
# (taskset -c 0,1; PAIR=2,3 takes two others), each with the date, the load and the command beside it: the page's payload,
# Lighthouse on the served page, the first drawn frame in Chromium, and the window's figures of
# bench/desktop.sh (all 8 patients on all cores, patients 0 and 3 on two).
# Usage: bench/table.sh NAME BUILD_DIR WEB_DIR   writes bench/figures/NAME.txt
# AGAIN=1 runs only the two-core window figures once more, WEB=1 only the page's figures,
# added to the file (a treatment that failed, a quieter moment); the table takes the latest.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
name="$1" build="$2" web="$3"
out="$here/figures/$name.txt"
mkdir -p "$here/figures"
step() {
  local cores="$1"; shift
  local pin=()
  [ "$cores" = all ] || pin=(taskset -c "$cores")
  {
    echo "### $(date -u '+%Y-%m-%d %H:%M:%S UTC'), load $(cut -d' ' -f1-3 /proc/loadavg), cores ${cores}"
    echo "\$ ${pin[*]} $*"
  } >> "$out"
  "${pin[@]}" "$@" 2>&1 | grep -v '^\s*$' >> "$out"
  echo "(load at the end $(cut -d' ' -f1-3 /proc/loadavg))" >> "$out"
  echo >> "$out"
}
pair="${PAIR:-0,1}"
page() {
  step all python3 "$here/web-payload.py" "$web"
  for cores in all "$pair"; do
    step "$cores" node "$here/../tests/web/audit/audit.mjs" --page "$web" --out "/tmp/table-audit-$name"
    step "$cores" node "$here/web-bench.mjs" "$web" --first-frame
  done
}
if [ -n "${AGAIN:-}" ]; then
  step "$pair" "$here/desktop.sh" "$build" "0 3"
  exit
elif [ -n "${WEB:-}" ]; then
  page
  exit
fi
: > "$out"
page
step all "$here/desktop.sh" "$build" "0 1 2 3 4 5 6 7"
step "$pair" "$here/desktop.sh" "$build" "0 3"
