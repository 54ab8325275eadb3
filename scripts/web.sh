#!/usr/bin/env bash
# Builds the browser edition into build-web/site/: static files with
# index.html at the root, to be served by any web server (README, "The
# browser edition"). Installs Debian's emscripten when it is missing.
#   bash scripts/web.sh
# WEB_BUILD_DIR may name another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --web
OUT=${WEB_BUILD_DIR:-build-web}
SITE=$OUT/site
OBJ=$OUT/obj
mkdir -p "$SITE" "$OBJ"
# Debian's emscripten runs its JavaScript tools with Debian's Node.js
# modules (node-acorn ...); a Node.js installed otherwise doesn't look there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The libraries the game flow needs, and the page's side of it. The
# round robin (threads), the judge and the review stay out.
SOURCES=(
  rules/board.cpp rules/moves.cpp rules/history.cpp
  ai/choose.cpp ai/random.cpp ai/weights.cpp
  play/gamelog.cpp play/logline.cpp
  game/game.cpp game/playback.cpp game/logfiles.cpp game/prompts.cpp
  game/weightsfile.cpp game/files.cpp
  present/numbertext.cpp present/boardscreen.cpp present/animation.cpp
  web/main.cpp
)
CXXFLAGS=(-std=c++20 -O2 -Wall -Wextra -Werror -I.)

# Each object is compiled again only when its source or a header is newer.
objects=()
for src in "${SOURCES[@]}"; do
  obj=$OBJ/${src//\//_}
  obj=${obj%.cpp}.o
  objects+=("$obj")
  if [ ! -f "$obj" ] || [ -n "$(find "$src" rules ai play game present web -newer "$obj" \
      \( -name '*.h' -o -path "./$src" -o -path "$src" \) -print -quit)" ]; then
    echo "em++ $src"
    em++ "${CXXFLAGS[@]}" -c "$src" -o "$obj"
  fi
done

# Asyncify lets the game's questions and animation waits hand the browser
# its event loop back and resume where they stood.
em++ -O2 "${objects[@]}" -o "$SITE/ranvel.js" \
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 \
  -sMODULARIZE -sEXPORT_ES6 -sEXPORT_NAME=createRanvel -sENVIRONMENT=web \
  -sFORCE_FILESYSTEM -sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString,HEAP32 \
  -sINITIAL_MEMORY=16777216 -sTOTAL_STACK=1048576

python3 web/tools/assets.py . "$SITE"
cp web/index.html web/style.css web/app.js web/editor.js web/dialogs.js "$SITE/"
echo "built $SITE"
