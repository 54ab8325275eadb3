#!/usr/bin/env bash
# Regenerates the trained evaluation from nothing, with a fixed seed, on two
# threads at the lowest priority (docs/evaluation.md):
#   bash scripts/train.sh            # the default size: writes resources/evaluation.bin
#   bash scripts/train.sh tiny       # or large: writes <build>/evaluation-<size>.bin
#   bash scripts/train.sh heldout    # the held-out set for bench_evaluation:
#                                    # <build>/heldout.txt
# The same size and seed give the same bytes on any run and any number of
# threads. TRAIN_BUILD_DIR names the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
SIZE=${1:-default}
BUILD=${TRAIN_BUILD_DIR:-build}
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
nice -n 19 cmake --build "$BUILD" -j2 --target ranvel-train >/dev/null
if [ "$SIZE" = heldout ]; then
  exec nice -n 19 "$BUILD/train/ranvel-train" --heldout "$BUILD/heldout.txt" --count 100 --threads 2
fi
out=resources/evaluation.bin
[ "$SIZE" = default ] || out="$BUILD/evaluation-$SIZE.bin"
exec nice -n 19 "$BUILD/train/ranvel-train" --size "$SIZE" --seed 1 --threads 2 --out "$out"
