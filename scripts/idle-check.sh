#!/usr/bin/env bash
# The window version of the idle test (tests/scenes/content/IdleLifeTests.cpp, which compares
# what each frame draws): each scene started on its own in a window under Xvfb, nothing
# touched for 20 s, a screenshot every 0.25 s; fails when a stretch of 2 s or more shows
# identical screenshots. Slower than the test; it checks what a player actually sees.
# Usage: scripts/idle-check.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/ci}"
out="${2:-$(mktemp -d)}"
mkdir -p "$out"
status=0
for scene in Splash MainScene CharacterSelect Level Loading; do
  args=()
  for i in $(seq 0 80); do
    args+=(--screenshot "$out/$scene-$(printf %03d "$i").png@$(awk "BEGIN {print 1 + $i * 0.25}")")
  done
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/app/owie-clinic" --scene "$scene" \
    --prefs "$out/prefs-$scene.json" "${args[@]}" > /dev/null 2> "$out/$scene.log" || {
      tail -5 "$out/$scene.log" >&2; status=1; continue; }
  python3 - "$out" "$scene" <<'PY' || status=1
import glob, sys
out, scene = sys.argv[1], sys.argv[2]
shots = sorted(glob.glob(f"{out}/{scene}-*.png"))
frames = [open(f, "rb").read() for f in shots]
still = longest = 0.0
for a, b in zip(frames, frames[1:]):
    still = still + 0.25 if a == b else 0.0
    longest = max(longest, still)
ok = longest < 2.0 and len(frames) == 81
print(f"{scene}: {len(frames)} screenshots over 20 s, longest stretch of identical ones {longest:.2f} s {'ok' if ok else 'STILL'}")
sys.exit(0 if ok else 1)
PY
done
exit $status
