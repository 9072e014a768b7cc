#!/usr/bin/env bash
# The mix as a player hears it: the bot's whole journey in a window under Xvfb, with SDL's disk
# audio driver writing down what the sound device receives, then its figures against the
# targets (tools/mixcheck: loudness, true peak, clipped samples, effects against the music,
# the variation of each play, the gap between two starts of a tool sound, the low tool sounds'
# share of 0.5-3 kHz). It plays in real time: about five minutes.
# Usage: scripts/mix-check.sh [BUILD_DIR] [SEED] [OUT_DIR]   e.g. scripts/mix-check.sh build/ci 4
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/ci}"
seed="${2:-4}"
out="${3:-$(mktemp -d)}"
mkdir -p "$out"
rm -f "$out/mix.raw"
if ! SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/mix.raw" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/app/owie-clinic" --autoplay --seed "$seed" \
    --prefs "$out/prefs.json" 2> "$out/run.log"; then
  tail -20 "$out/run.log" >&2
  echo "mix-check: the journey did not finish (log in $out/run.log)" >&2
  exit 1
fi
grep -c '^sound: ' "$out/run.log" | sed 's/^/sounds started: /'
"$build/tools/mixcheck/owie-mixcheck" "$out/mix.raw" "$out/run.log" \
  "$build/share/owie-clinic/sounds" content/scenes/Level.json
