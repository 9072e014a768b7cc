#!/usr/bin/env bash
# Renders the game's scenes in a real window under Xvfb and fails on a blank frame, a frame
# showing placeholders for missing art, or any warning or error in the log.
# Usage: scripts/render-check.sh BUILD_DIR OUT_DIR
set -euo pipefail
build="${1:-build/release}"
out="${2:-build/screens}"
mkdir -p "$out"
player="$build/app/owie-clinic"
prefs="$(mktemp -d)/prefs.json"
log="$out/render.log"
: > "$log"

run() {
  # xvfb-run gives every run a display of its own; ALSA chatter about a missing sound card is not ours.
  xvfb-run -a -s "-screen 0 1280x1024x24" "$player" --prefs "$prefs" "$@" 2>&1 | grep -v '^ALSA lib' | tee -a "$log"
}

run --screenshot "$out/splash.png@0.75" --screenshot "$out/menu.png@5"
for scene in CharacterSelect Level Loading; do
  run --scene "$scene" --screenshot "$out/$scene.png@1.5"
done
# A wide window and a tall one: the game fills them to their edges.
run --window 1280x720 --scene Level --screenshot "$out/Level-1280x720.png@1.5"
run --window 440x1000 --scene MainScene --screenshot "$out/MainScene-440x1000.png@1.5"

status=0
if grep -E '^(warning|error): ' "$log" | grep -v '^warning: No sound device'; then
  echo "render check: the log above has warnings or errors"
  status=1
fi
"$build/tools/rendercheck/owie-framecheck" "$out"/*.png || status=1
exit $status
