#!/usr/bin/env bash
# install-test.sh CMAKE BUILD_DIR APP_ID: what a packager does with the game, checked.
set -euo pipefail
cmake="$1" build="$2" id="$3"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

"$cmake" --install "$build" --prefix "$tmp/prefix" >/dev/null
# The installed game may rely on nothing but its own tree.
mv "$tmp/prefix" "$tmp/moved"
root="$tmp/moved"
for f in bin/owie-clinic lib/games/owie-clinic/owie-window.so share/owie-clinic/content-checked \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$id.svg" "share/icons/hicolor/256x256/apps/$id.png" \
         share/owie-clinic/fonts/Quicksand-Regular.ttf share/owie-clinic/fonts/OFL.txt \
         share/owie-clinic/sounds/Music.wav share/owie-clinic/content/scenes/build.json \
         share/owie-clinic/content/settings.json share/man/man6/owie-clinic.6.gz \
         share/doc/owie-clinic/copyright share/doc/owie-clinic/changelog.gz; do
  [ -f "$root/$f" ] || { echo "missing from the installed tree: $f"; exit 1; }
done
if find "$root" -name CMakeLists.txt -o -name '*.tmp*' | grep .; then
  echo "build files were installed"; exit 1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/$id.desktop"
fi

# To the main menu and a little beyond, from the moved tree.
HOME="$tmp/home" XDG_DATA_HOME="" "$root/bin/owie-clinic" --headless --quiet --frames 400 \
  --dump "$tmp/dump.json" >"$tmp/out.txt" 2>&1 || { cat "$tmp/out.txt"; exit 1; }
if [ -s "$tmp/out.txt" ]; then cat "$tmp/out.txt"; echo "the installed game warned"; exit 1; fi
grep -q '"scene": "MainScene"' "$tmp/dump.json" || { echo "the main menu never came"; exit 1; }
[ -f "$tmp/home/.local/share/owie-clinic/preferences.json" ] || { echo "no preferences kept"; exit 1; }
echo "installed into a temporary prefix, moved, and played to the main menu"
