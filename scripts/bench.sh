#!/usr/bin/env bash
# Builds Release in build-release/ and runs every benchmark in bench/, then
# prints a summary table (the full output of each program comes first):
#   start-up time and memory of the main window against a bare Qt window
#     (bench/ui/startup.sh, median of its runs, ratio from the same run);
#   decision time per level (bench_ai), perft and the move rules
#     (bench_rules), the exact endgame judge on FFO #40-#44 and perft 10
#     on bitboards against the rules (bench_analysis), ranvel-cli match
#     games per second (bench_cli);
#   a class tournament of 30 tables on 1 and 2 threads (bench_tournament,
#     targets: under 10 s, two threads >= 1.8x one);
#   the overhead of a computer move beyond its prescribed waits
#     (bench/move/move_overhead, target <= 5 %);
#   the CPU time of the idle window over 10 s (bench/move/idle_cpu.sh, 0).
# Run it on an otherwise idle machine; docs/performance.md records the
# figures.
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=build-release BUILD_TYPE=Release
bash scripts/setup.sh --test
bash scripts/build.sh -DBUILD_TESTING=ON >/dev/null
B=$BUILD_DIR
out=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$out"
}
trap cleanup EXIT

# Start-up chatter of Qt programs without a session or a sound server.
quiet() { grep -v -E 'XDG_RUNTIME_DIR not set|pa_context_connect\(\) failed' || true; }

run() {  # run <name> <command...>: shows the output and keeps it
  local name=$1
  shift
  echo "=== $name"
  "$@" 2>&1 | quiet | tee "$out/$name"
}

gbench() {  # gbench <name> <program>: Google Benchmark, console output kept
  echo "=== $1"
  "$2" --benchmark_color=false 2>&1 | tee "$out/$1"
}

if [ -x "$B/bench/ui/startup_probe" ]; then
  run startup bash bench/ui/startup.sh "$B" 15
else
  echo "=== startup: not built here (bench/ui needs libx11-dev)" | tee "$out/startup"
fi
gbench ai "$B/bench/ai/bench_ai"
gbench rules "$B/bench/rules/bench_rules"
gbench analysis "$B/bench/analysis/bench_analysis"
if [ -x "$B/bench/cli/bench_cli" ]; then gbench cli "$B/bench/cli/bench_cli"; fi
if [ -x "$B/bench/cli/bench_tournament" ]; then
  gbench tournament "$B/bench/cli/bench_tournament"
fi

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$out/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
DISPLAY=":$(cat "$out/display")" QT_QPA_PLATFORM=xcb PULSE_SERVER=unix:/nonexistent/ranvel-bench \
  run move "$B/bench/move/move_overhead" 3
kill "$xvfb_pid"
xvfb_pid=""
run idle bash bench/move/idle_cpu.sh "$B"
run clicklatency bash bench/ui/click_latency.sh "$B" 10

# "name<TAB>time unit<TAB>counters" of the result lines of a Google
# Benchmark console output.
rows() {
  awk '/^BM_/ { c = ""; for (i = 7; i <= NF; i++) c = c " " $i
                printf "%s\t%s %s\t%s\n", $1, $2, $3, c }' "$1"
}

echo
echo "================ summary ($(date -u +%Y-%m-%d), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'))"
printf '%-44s %s\n' "measure" "figure"
printf '%-44s %s\n' "-------" "------"
grep -E '^(==|median|ratio)' "$out/startup" | sed 's/^/start-up: /' || true
grep -E '^latency' "$out/clicklatency" | sed 's/^/click: /' || true
rows "$out/ai" | awk -F'\t' '{ printf "%-44s %s\n", "decision " $1, $2 }'
rows "$out/rules" | awk -F'\t' '{ printf "%-44s %s%s\n", "rules " $1, $2, $3 }'
rows "$out/analysis" | awk -F'\t' '{ printf "%-44s %s%s\n", "endgame " $1, $2, $3 }'
if [ -f "$out/cli" ]; then
  rows "$out/cli" | sed "s/items_per_second=/games_per_second=/" |
    awk -F'\t' '{ printf "%-44s %s%s\n", "ranvel-cli " $1, $2, $3 }'
else
  echo "ranvel-cli match                             bench/cli not built"
fi
if [ -f "$out/tournament" ]; then
  rows "$out/tournament" | sed "s/items_per_second=/games_per_second=/" |
    awk -F'\t' '{ printf "%-44s %s%s\n", "ranvel-cli " $1, $2, $3 }'
  # Two threads against one: the target is at least 1.8.
  awk '/^BM_Tournament\/threads:1/ { one = $2 } /^BM_Tournament\/threads:2/ { two = $2 }
       END { if (one && two) printf "%-44s %.2fx\n", "ranvel-cli tournament speed-up 2 threads", one / two }' \
    "$out/tournament"
fi
grep '^overhead' "$out/move" | sed 's/^/move: /'
grep '^idle' "$out/idle"
