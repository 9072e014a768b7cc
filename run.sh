#!/usr/bin/env bash
# Sets up what is missing, builds the game (only the game: ./test.sh builds the tests and
# benchmarks, in a folder of their own) and starts it. Extra arguments go to the game (try
# --help).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset release >/dev/null
# The player with its window code, sounds and icons, and the build's check of the scenes.
cmake --build --preset release -j "$(nproc)" --target owie-clinic owie_content_check
exec build/release/app/owie-clinic "$@"
