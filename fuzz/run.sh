#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers with clang and runs each
# for a bounded time:
#   fuzz_gamelog     the .log reader (ParseGameLog, play/gamelog.cpp)
#   fuzz_weights     the .tbl reader (ParseWeights, ai/weights.cpp)
#   fuzz_evaluation  the evaluation file's parser (analysis/patterneval.cpp)
#
#   bash fuzz/run.sh            # 45 s per target (what the test script runs)
#   bash fuzz/run.sh 3600       # an hour per target
#   FUZZ_JOBS=2 bash fuzz/run.sh 3600   # with two fuzzing processes each
#
# The targets are built by CMake with -DRANVEL_FUZZ=ON (fuzz/CMakeLists.txt)
# in their own build folder with clang (RANVEL_WERROR=ON: warnings are
# errors). The targets run side by side as far as the machine has a processor
# for each fuzzing process, the rest after them. The seeds in
# fuzz/corpus/<target> are only read; what the fuzzer learns goes to
# <build>/corpus/<target>, and a crashing input to <build>/artifacts/. The
# script fails when a target finds a crash, a leak, undefined behaviour or a
# broken invariant.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-45}
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
JOBS=${FUZZ_JOBS:-1}
CXX=${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}

mkdir -p "$BUILD/artifacts"
cmake -S . -B "$BUILD" -DRANVEL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$CXX" -DRANVEL_WERROR="${RANVEL_WERROR:-OFF}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target fuzz_gamelog fuzz_weights fuzz_evaluation >/dev/null

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1
# Runs one target for SECONDS_EACH; its output goes to <build>/<target>.out.
fuzz() {
  local target=$1 seeds=$2 work=$3
  local parallel=()
  [ "$JOBS" -gt 1 ] && parallel=(-fork="$JOBS")
  "$BUILD/fuzz/$target" -max_total_time="$SECONDS_EACH" -max_len=8192 -timeout=10 \
    "${parallel[@]}" -print_final_stats=1 \
    -artifact_prefix="$BUILD/artifacts/$target-" "$work" "$seeds" >"$BUILD/$target.out" 2>&1
}

# What a target found and did, once it has ended with status.
report() {
  local target=$1 seeds=$2 work=$3 status=$4
  echo "== $target: $SECONDS_EACH s, seeds from $seeds"
  if [ "$status" != 0 ]; then
    echo "$target FAILED; its output is $BUILD/$target.out:"
    tail -60 "$BUILD/$target.out"
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$BUILD/$target.out" || true
  # With several jobs the last progress line holds the executions so far.
  [ "$JOBS" -gt 1 ] && grep -E '^#[0-9]+: cov' "$BUILD/$target.out" | tail -1
  echo "corpus: $(ls "$work" | wc -l) inputs"
}

targets=(fuzz_gamelog:log fuzz_weights:tbl fuzz_evaluation:evaluation)
# As many targets side by side as the machine has processors for their
# fuzzing processes; each group ends before the next starts.
slots=$(( $(nproc) / JOBS ))
[ "$slots" -ge 1 ] || slots=1
status=0
for (( first = 0; first < ${#targets[@]}; first += slots )); do
  group=("${targets[@]:first:slots}")
  pids=()
  for pair in "${group[@]}"; do
    work="$BUILD/corpus/${pair##*:}"
    mkdir -p "$work"
    fuzz "${pair%%:*}" "fuzz/corpus/${pair##*:}" "$work" &
    pids+=($!)
  done
  for i in "${!group[@]}"; do
    pair=${group[$i]}
    code=0
    wait "${pids[$i]}" || code=$?
    report "${pair%%:*}" "fuzz/corpus/${pair##*:}" "$BUILD/corpus/${pair##*:}" "$code"
    [ "$code" = 0 ] || status=1
  done
done
exit $status
