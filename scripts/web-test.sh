#!/usr/bin/env bash
# Builds the browser edition (scripts/web.sh) and plays it in headless
# Chromium against the teachers' tool of the desktop build:
#   bash scripts/web-test.sh [BUILD_DIR]   # BUILD_DIR holds cli/ranvel-cli (default build)
# The test driver (puppeteer-core, web/tests/package-lock.json) is installed
# with npm into build-web/test-driver/ on the first run.
# WEB_SCREENSHOTS=DIR also writes the page's screenshots into DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
OUT=${WEB_BUILD_DIR:-build-web}
bash scripts/web.sh
DRIVER=$OUT/test-driver
mkdir -p "$DRIVER"
if ! cmp -s web/tests/package-lock.json "$DRIVER/package-lock.json" || [ ! -d "$DRIVER/node_modules" ]; then
  cp web/tests/package.json web/tests/package-lock.json "$DRIVER/"
  (cd "$DRIVER" && npm ci --no-audit --no-fund --loglevel=error)
fi
cp web/tests/play.test.mjs web/tests/measure.mjs "$DRIVER/"
node "$DRIVER/play.test.mjs" "$OUT/site" "$BUILD_DIR/cli/ranvel-cli" ${WEB_SCREENSHOTS:+"$WEB_SCREENSHOTS"}
