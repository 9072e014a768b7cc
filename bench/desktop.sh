#!/usr/bin/env bash
# Desktop figures under Xvfb with software rendering: process start to the first drawn splash
# frame, main-menu frame times over 10 s, peak resident memory. Fails when a budget is missed.
# Usage: bench/desktop.sh [BUILD_DIR]   (build it first: scripts/build.sh release)
set -euo pipefail
build="${1:-build/release}"
work="$(mktemp -d)"
# The splash takes about 3.1 s; then 10 s and a little more of main menu.
SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/app/owie-clinic" --prefs "$work/prefs.json" --frames 1000 --stats "$work/stats.json" \
  2>&1 | grep -v '^ALSA lib' > "$work/log.txt" || { cat "$work/log.txt"; exit 1; }
python3 - "$work/stats.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
first = s["firstFrameMs"].get("Splash")
# The last 600 main-menu frames: 10 s at 60 frames a second.
frames = s["frames"].get("MainScene", {"startMs": [], "workMs": []})
menu = frames["workMs"][-601:-1]
starts = frames["startMs"][-601:]
work = sorted(menu)
p99 = work[max(0, int(len(work) * 0.99) - 1)] if work else float("inf")
p50 = work[len(work) // 2] if work else float("inf")
seconds = (starts[-1] - starts[0]) / 1000 if len(starts) > 1 else 0
fps = len(menu) / seconds if seconds > 0 else 0
rss = s["peakResidentKb"] / 1024
print(f"start to first splash frame: {first:.0f} ms (budget 300)")
print(f"main menu: {len(menu)} frames in {seconds:.2f} s = {fps:.1f} per second (budget 60)")
print(f"main menu frame time (update and drawing): median {p50:.2f} ms, 99th percentile {p99:.2f} ms (budget 16.7)")
print(f"peak resident memory: {rss:.0f} MB (budget 150)")
ok = first is not None and first <= 300 and len(menu) >= 600 and fps >= 59.5 and p99 <= 16.7 and rss <= 150
sys.exit(0 if ok else 1)
PY
