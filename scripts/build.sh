#!/usr/bin/env bash
# Installs what the game needs, then configures and builds Ranvel into build/.
# BUILD_DIR and BUILD_TYPE may be set to build elsewhere or differently; any
# arguments are passed on to CMake's configure step (-DRANVEL_WERROR=ON,
# -DBUILD_TESTING=OFF for the game and ranvel-cli alone). A build of the
# tests needs `bash scripts/setup.sh --test` first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DRANVEL_WERROR=OFF "$@" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
