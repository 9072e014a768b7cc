#!/usr/bin/env bash
# The browser test: the page of build/web played in Chromium with touch, its splash and menu
# compared with the desktop player's of BUILD (default build/ci). Needs scripts/setup.sh
# --with-web, `scripts/build.sh web` and the desktop build.
set -euo pipefail
cd "$(dirname "$0")/.."
desktop="${1:-build/ci}/app/owie-clinic"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/browser-test.mjs --page build/web/app/web --desktop "$desktop" --out build/web-test
