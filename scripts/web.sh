#!/usr/bin/env bash
# Builds the browser edition into build-web/site/: static files with
# index.html at the root, to be served by any web server (README, "The
# browser edition"). The same CMake tree as the window, configured with
# emscripten's toolchain (CMakePresets.json, "web"). Installs Debian's
# emscripten when it is missing.
#   bash scripts/web.sh
# WEB_BUILD_DIR may name another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --web
OUT=${WEB_BUILD_DIR:-build-web}
# Debian's emscripten runs its JavaScript tools with Debian's Node.js
# modules (node-acorn ...); a Node.js installed otherwise doesn't look there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# A folder left by the former hand-kept build (objects, no CMake cache) is
# configured afresh beside what it holds.
cmake --preset web -B "$OUT" >/dev/null
cmake --build "$OUT" -j"$(nproc)"
echo "built $OUT/site"
