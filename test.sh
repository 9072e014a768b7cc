#!/usr/bin/env bash
# Sets up what is missing, builds everything with warnings as errors (in build/ci, apart from
# ./run.sh's build/release) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh ci
ctest --preset ci -j "$(nproc)"
