#!/usr/bin/env bash
# clang-tidy 14 over the game's own code (platform/, game/, app/) with the repository's
# .clang-tidy, every warning an error, from the compile commands of a configured build.
#   scripts/tidy.sh [BUILD] [JOBS]      (default: build/ci, every core)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/ci}"
jobs="${2:-$(nproc)}"
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json" >&2; exit 2; }
python3 - "$build/compile_commands.json" "$PWD" > "$build/tidy-files.txt" <<'PY'
import json, sys
root = sys.argv[2] + "/"
files = {e["file"] for e in json.load(open(sys.argv[1]))}
print("\n".join(sorted(f for f in files if f.startswith(tuple(root + d for d in ("platform/", "game/", "app/"))))))
PY
echo "tidy: $(wc -l < "$build/tidy-files.txt") files, $jobs at a time"
# The "N warnings generated" lines count warnings in system headers, which are not ours.
xargs -P "$jobs" -n 1 clang-tidy-14 -p "$build" --quiet < "$build/tidy-files.txt" \
  2> >(grep -v -E '^[0-9]+ warnings? generated\.$' >&2)
echo "tidy: no findings"
