#!/usr/bin/env bash
# Sets up what is missing, builds with warnings as errors and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh ci
ctest --preset ci -j "$(nproc)"
