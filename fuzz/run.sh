#!/usr/bin/env bash
# Builds the libFuzzer targets of the two file readers with clang and runs
# each for a bounded time:
#   fuzz_gamelog  the .log reader (ParseGameLog, play/gamelog.cpp)
#   fuzz_weights  the .tbl reader (ParseWeights, ai/weights.cpp)
#
#   bash fuzz/run.sh            # 45 s per target (what the test script runs)
#   bash fuzz/run.sh 3600       # an hour per target
#   FUZZ_JOBS=2 bash fuzz/run.sh 3600   # with two fuzzing processes each
#
# The targets are built by CMake with -DRANVEL_FUZZ=ON (fuzz/CMakeLists.txt)
# in their own build folder with clang. The seeds in fuzz/corpus/<target>
# are only read; what the
# fuzzer learns goes to <build>/corpus/<target>, and a crashing input to
# <build>/artifacts/. The script fails when a target finds a crash, a leak,
# undefined behaviour or a broken invariant.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-45}
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
JOBS=${FUZZ_JOBS:-1}
CXX=${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}

mkdir -p "$BUILD/artifacts"
cmake -S . -B "$BUILD" -DRANVEL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$CXX" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target fuzz_gamelog fuzz_weights >/dev/null

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1
status=0
for pair in fuzz_gamelog:log fuzz_weights:tbl; do
  target=${pair%%:*}
  seeds=fuzz/corpus/${pair##*:}
  work="$BUILD/corpus/${pair##*:}"
  mkdir -p "$work"
  echo "== $target: $SECONDS_EACH s, seeds from $seeds"
  parallel=()
  [ "$JOBS" -gt 1 ] && parallel=(-fork="$JOBS")
  if ! "$BUILD/fuzz/$target" -max_total_time="$SECONDS_EACH" -max_len=8192 -timeout=10 \
      "${parallel[@]}" -print_final_stats=1 \
      -artifact_prefix="$BUILD/artifacts/$target-" "$work" "$seeds" \
      >"$BUILD/$target.out" 2>&1; then
    status=1
    echo "$target FAILED; its output is $BUILD/$target.out:"
    tail -60 "$BUILD/$target.out"
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$BUILD/$target.out" || true
  # With several jobs the last progress line holds the executions so far.
  [ "$JOBS" -gt 1 ] && grep -E '^#[0-9]+: cov' "$BUILD/$target.out" | tail -1
  echo "corpus: $(ls "$work" | wc -l) inputs"
done
exit $status
