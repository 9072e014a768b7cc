#!/usr/bin/env bash
# Builds the Debian package from a build folder (default build/ci) and lints it: any lintian
# error or warning fails. As root it then installs the package with dpkg, starts the game as
# its menu entry does (in a window, under xvfb-run when there is no display), checks what the
# game printed and where it got to, removes the package and checks nothing is left behind.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build/ci}")"
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build"/owie-clinic_*.deb | head -1)"
echo "built $deb"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

command -v lintian >/dev/null || { echo "no lintian: scripts/setup.sh installs it"; exit 1; }
# Info and pedantic notes are shown too; packaging/README.md says why each that stays is there.
lint=0
lintian --info --display-info --pedantic --display-experimental --fail-on error,warning "$deb" \
  >"$tmp/lintian.txt" 2>&1 || lint=$?
grep -v 'running with root privileges' "$tmp/lintian.txt" || true
[ "$lint" -eq 0 ] || { echo "lintian found errors or warnings (status $lint)"; exit 1; }
echo "lintian: no errors, no warnings"

if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the package is built and linted but not installed"
  exit 0
fi
if dpkg-query -W -f='${Status}' owie-clinic 2>/dev/null | grep -q "install ok installed"; then
  echo "owie-clinic is installed already: leaving it alone"
  exit 1
fi
files="$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$')"
dpkg -i "$deb" >/dev/null
status=0

version="$(dpkg-deb -f "$deb" Version)"
said="$(/usr/games/owie-clinic --version)"
[ "$said" = "owie-clinic $version" ] || { echo "the installed game says '$said', the package is $version"; status=1; }

# The menu entry's command, without its field codes (%U and the like).
entry=/usr/share/applications/org.owieclinic.OwieClinic.desktop
read -r -a exec <<<"$(sed -n 's/^Exec=//p' "$entry" | sed 's/ %[a-zA-Z]//g')"
display=()
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "no display and no xvfb-run (scripts/setup.sh --with-xvfb)"; exit 1; }
  display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
echo "starting ${exec[*]} as the menu entry does"
env -u XDG_RUNTIME_DIR HOME="$tmp/home" XDG_DATA_HOME="" "${display[@]}" "${exec[@]}" --quiet \
  --frames 400 --dump "$tmp/dump.json" >"$tmp/out.txt" 2>&1 || status=$?
grep -q '"scene": "MainScene"' "$tmp/dump.json" 2>/dev/null || { echo "the installed game never reached the menu"; status=1; }
# Quiet: the game's own line about a missing sound device may stay; nothing of the system's.
if grep -v '^warning: No sound device' "$tmp/out.txt" | grep .; then
  echo "the installed game printed more than its own lines (above)"
  status=1
fi

dpkg -r owie-clinic >/dev/null
left=0
for f in $files; do
  if [ -e "$f" ] || [ -L "$f" ]; then echo "left behind: $f"; left=1; fi
done
for d in /usr/share/owie-clinic /usr/lib/games/owie-clinic /usr/share/doc/owie-clinic; do
  [ -e "$d" ] && { echo "left behind: $d"; left=1; }
done
if dpkg-query -W -f='${Status}\n' owie-clinic 2>/dev/null | grep -qv "not-installed"; then
  echo "dpkg still knows the package after removing it: $(dpkg-query -W -f='${Status}' owie-clinic)"
  left=1
fi
[ "$status" -eq 0 ] && [ "$left" -eq 0 ] || exit 1
echo "installed with dpkg, started from the menu entry's ${exec[0]} to the main menu, removed without a trace"
