#!/usr/bin/env bash
# Builds the Debian package from a build folder (default build/ci) and, as root, installs it
# with dpkg, starts the installed game headless, removes it and checks nothing is left behind.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build/ci}")"
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build"/owie-clinic_*.deb | head -1)"
echo "built $deb"
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the package is built but not installed"
  exit 0
fi
if dpkg-query -W -f='${Status}' owie-clinic 2>/dev/null | grep -q "install ok installed"; then
  echo "owie-clinic is installed already: leaving it alone"
  exit 1
fi
files="$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$')"
dpkg -i "$deb" >/dev/null
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
status=0
HOME="$home" XDG_DATA_HOME="" /usr/bin/owie-clinic --headless --quiet --frames 400 \
  --dump "$home/dump.json" || status=$?
grep -q '"scene": "MainScene"' "$home/dump.json" || { echo "the installed game never reached the menu"; status=1; }
dpkg -r owie-clinic >/dev/null
left=0
for f in $files; do
  if [ -e "$f" ]; then echo "left behind: $f"; left=1; fi
done
[ -e /usr/share/owie-clinic ] && { echo "left behind: /usr/share/owie-clinic"; left=1; }
[ "$status" -eq 0 ] && [ "$left" -eq 0 ] || exit 1
echo "installed with dpkg, played to the main menu from /usr/bin/owie-clinic, removed without a trace"
