#!/usr/bin/env bash
# Installs what the game needs, builds the game and the teachers' tool (no
# tests, no benchmarks), and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DBUILD_TESTING=OFF
exec "${BUILD_DIR:-build}/ui/ranvel"
