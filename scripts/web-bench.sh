#!/usr/bin/env bash
# The browser edition's figures (docs/performance.md): the page's files
# compressed as a web server sends them, the first paint in headless
# Chromium, and each level's decision time as WebAssembly against the same
# code compiled natively.
#   bash scripts/web-bench.sh        # after bash scripts/web-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${WEB_BUILD_DIR:-build-web}
SITE=$OUT/site
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

echo "== page files, gzip -9"
total=0
for f in "$SITE"/*; do
  n=$(gzip -9c "$f" | wc -c)
  total=$((total + n))
  printf '%-14s %8d bytes, %8d compressed\n' "$(basename "$f")" "$(stat -c %s "$f")" "$n"
done
echo "total compressed: $total bytes"

echo "== first paint, headless Chromium (5 loads)"
node "$OUT/test-driver/measure.mjs" "$SITE"

echo "== decision time per level, ns (opening, middle game), hints on"
LEVEL_SOURCES=(bench/web/levels.cpp rules/board.cpp rules/moves.cpp rules/history.cpp
               ai/choose.cpp ai/random.cpp ai/weights.cpp)
g++ -std=c++20 -O2 -I. "${LEVEL_SOURCES[@]}" -o "$OUT/levels-native"
em++ -std=c++20 -O2 -I. "${LEVEL_SOURCES[@]}" -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -o "$OUT/levels-wasm.js"
echo "native:"; "$OUT/levels-native"
echo "WebAssembly (Node.js):"; node "$OUT/levels-wasm.js"
