#!/usr/bin/env bash
# The exact endgame judge against a plain public endgame solver, side by side
# in the same run: Richard Delorme's solver.c version 1.4 (2004, GPL-2; no
# evaluation weights: fastest-first, corner stability, parity and a hash
# table). Its source is not part of Ranvel: get solver.c from the rcrr/reversi
# repository on GitHub (field_research/code/solver/solver.c) or from its
# author's 1.4 distribution, and give its path here.
#
#   bash bench/analysis/public_solver.sh SOLVER.C BUILD_DIR [--rounds N] [--evaluated]
#
# BUILD_DIR is a Release build of Ranvel (cmake -S . -B build-release
# -DCMAKE_BUILD_TYPE=Release); ranvel-cli (and with --evaluated bench_analysis)
# are built there if they are not up to date. The public solver is compiled
# with gcc and PUBLIC_CFLAGS (default: what its header recommends, for this
# processor), unchanged.
#
# Each of the published positions FFO #40 to #44 is solved to its exact result
# and best move, one thread, every solve in a process of its own from an empty
# table of 2^20 entries (32 MiB on both sides): the public solver in its
# default mode with -h 20, ours by `ranvel-cli solve --position ... --best`
# (the plain move ordering, without the trained evaluation). The two programs
# alternate run by run and take turns at going first, N rounds (default 3).
# A run's CPU time is the user + system time of its process. Both must give
# the published results (#40 +38, #41 0, #42 +6, #43 -12, #44 -14) and a
# published best move, or the script fails.
#
# --evaluated adds, each round, bench_analysis's BM_Ffo40to44Evaluated: the
# five together with the trained evaluation ordering the moves (CPU time as
# the benchmark measures it, loading the weights excluded).
#
# Prints every run, then per position the mean CPU time of each program, the
# ratio (public / ours; above 1: ours is faster) and the positions each
# reports. The two count differently: the public solver counts every move made
# and every position whose moves are sorted, ours each position searched once.
set -euo pipefail

usage() {
  echo "usage: bash bench/analysis/public_solver.sh SOLVER.C BUILD_DIR [--rounds N] [--evaluated]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
source_c=$1
build=$2
shift 2
rounds=3
evaluated=0
while [ $# -gt 0 ]; do
  case $1 in
    --rounds)
      [ $# -ge 2 ] || usage
      rounds=$2
      shift 2
      ;;
    --evaluated)
      evaluated=1
      shift
      ;;
    *) usage ;;
  esac
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || usage
[ -f "$source_c" ] || { echo "public_solver: no file $source_c" >&2; exit 2; }
[ -f "$build/CMakeCache.txt" ] || { echo "public_solver: $build is not a CMake build directory" >&2; exit 2; }
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ "$build_type" != Release ]; then
  echo "public_solver: warning: $build is a '$build_type' build, not Release" >&2
fi

targets=(ranvel-cli)
[ "$evaluated" = 1 ] && targets+=(bench_analysis)
nice -n 19 cmake --build "$build" -j2 --target "${targets[@]}" >/dev/null
cli=$build/cli/ranvel-cli
bench=$build/bench/analysis/bench_analysis

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cflags=${PUBLIC_CFLAGS:--O3 -fomit-frame-pointer -funroll-loops -march=native}
# shellcheck disable=SC2086  # the flags are words
nice -n 19 gcc $cflags "$source_c" -o "$work/solver"

# number, board a1..h8 row by row (X black, O white, - empty), side to move,
# published result for the side to move, published best moves.
positions=(
  "40 O--OOOOX-OOOOOOXOOXXOOOXOOXOOOXXOOOOOOXX---OOOOX----O--X-------- X 38 a2"
  "41 -OOOOO----OOOOX--OOOOOO-XXXXXOO--XXOOX--OOXOXX----OXXO---OOO--O- X 0 h4"
  "42 --OOO-------XX-OOOOOOXOO-OOOOXOOX-OOOXXO---OOXOO---OOOXO--OOOO-- X 6 g2"
  "43 --XXXXX---XXXX---OOOXX---OOXXXX--OOXXXO-OOOOXOO----XOX----XXXXX- O -12 g3,c7"
  "44 --O-X-O---O-XO-O-OOXXXOOOOOOXXXOOOOOXX--XXOOXO----XXXX-----XXX-- O -14 d2,b8"
)
for p in "${positions[@]}"; do
  read -r n board side _ _ <<<"$p"
  # The public solver's script format: the board, a space, the side to move.
  printf '%s %s\n' "$board" "$side" >"$work/ffo$n.scr"
done

# Runs a command with its output in $work/out, leaving its process's user +
# system time in seconds in $cpu.
TIMEFORMAT='%3U %3S'
timed() {
  local t
  { time "$@" >"$work/out" 2>"$work/err"; } 2>"$work/time" || {
    echo "public_solver: failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  }
  t=$(tail -n 1 "$work/time")
  cpu=$(awk '{ printf "%.3f", $1 + $2 }' <<<"$t")
}

fail() {
  echo "public_solver: FFO #$1: $2" >&2
  exit 1
}

# The public solver's line for a position in verbose mode:
#   "  1|  20 | +38 | A2 b1 C1 ps ... | 0:00:02.8 |   43858883 |  15235386"
run_public() {
  local n=$1 score=$2 best=$3 got move
  timed "$work/solver" -v -h 20 "$work/ffo$n.scr"
  got=$(awk -F'|' 'NF >= 6 && $2 ~ /^ *[0-9]+ *$/ {
      split($4, line, " "); print $3 + 0, line[1], $6 + 0 }' "$work/out")
  [ -n "$got" ] || fail "$n" "no result from the public solver"
  read -r pscore move pnodes <<<"$got"
  move=${move,,}
  [ "$pscore" = "$score" ] || fail "$n" "the public solver gives $pscore instead of the published $score"
  [[ ",$best," == *",$move,"* ]] || fail "$n" "the public solver plays $move, not a published best move ($best)"
  pmove=$move
}

run_ours() {
  local n=$1 board=$2 side=$3 score=$4 best=$5 moves
  timed "$cli" solve --position "$board $side" --best --json
  oscore=$(sed -n 's/.*"score": \(-\{0,1\}[0-9]*\).*/\1/p' "$work/out")
  onodes=$(sed -n 's/.*"nodes": \([0-9]*\).*/\1/p' "$work/out")
  moves=$(sed -n 's/.*"best": \[\([^]]*\)\].*/\1/p' "$work/out" | tr -d '" ')
  [ "$oscore" = "$score" ] || fail "$n" "ours gives $oscore instead of the published $score"
  [ "$moves" = "$best" ] || fail "$n" "ours gives the best moves $moves instead of the published $best"
  omoves=$moves
}

run_evaluated() {
  timed "$bench" --benchmark_filter='^BM_Ffo40to44Evaluated/' --benchmark_format=csv
  ecpu=
  read -r ecpu enodes < <(awk -F, 'NR > 1 && $1 ~ /BM_Ffo40to44Evaluated/ && $9 == "" {
      printf "%.3f %.0f\n", $4, $11 }' "$work/out") || true
  [ -n "${ecpu:-}" ] || fail "40-44" "no result from BM_Ffo40to44Evaluated"
}

echo "public_solver: $(date -u '+%Y-%m-%d %H:%M UTC'), $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')"
echo "public solver: gcc $(gcc -dumpfullversion) $cflags"
echo "ours: $cli ($build_type)"
echo "load before: $(uptime | sed 's/.*load average: //')"
echo
printf '%-5s %-6s %-9s %8s %14s %s\n' round FFO program "CPU s" positions "result, move"
results=$work/results
: >"$results"
for ((r = 1; r <= rounds; r++)); do
  for p in "${positions[@]}"; do
    read -r n board side score best <<<"$p"
    for who in public ours; do
      # Odd rounds: the public solver first; even rounds: ours first.
      if ((r % 2 == 0)); then who=$([ "$who" = public ] && echo ours || echo public); fi
      if [ "$who" = public ]; then
        run_public "$n" "$score" "$best"
        printf '%-5s #%-5s %-9s %8s %14s %+d %s\n' "$r" "$n" public "$cpu" "$pnodes" "$pscore" "$pmove"
        echo "$r $n public $cpu $pnodes" >>"$results"
      else
        run_ours "$n" "$board" "$side" "$score" "$best"
        printf '%-5s #%-5s %-9s %8s %14s %+d %s\n' "$r" "$n" ours "$cpu" "$onodes" "$oscore" "$omoves"
        echo "$r $n ours $cpu $onodes" >>"$results"
      fi
    done
  done
  if [ "$evaluated" = 1 ]; then
    run_evaluated
    printf '%-5s %-6s %-9s %8s %14s\n' "$r" 40-44 evaluated "$ecpu" "$enodes"
    echo "$r all evaluated $ecpu $enodes" >>"$results"
  fi
done
echo
echo "load after: $(uptime | sed 's/.*load average: //')"
echo
echo "Mean CPU time over $rounds rounds; ratio = public / ours (above 1: ours is faster)."
echo "Positions as each program counts them (they count differently)."
awk '
  {
    cpu[$2 " " $3] += $4; nodes[$2 " " $3] = $5; count[$2 " " $3]++
    round[$1 " " $3] += $4; rounds = $1
  }
  END {
    for (r = 1; r <= rounds; r++) {
      printf "round %d, #40-44: public %.2f s, ours %.2f s, ratio %.2f", r, round[r " public"],
             round[r " ours"], round[r " public"] / round[r " ours"]
      if (round[r " evaluated"] > 0)
        printf "; with the evaluation %.2f s, ratio %.2f", round[r " evaluated"],
               round[r " public"] / round[r " evaluated"]
      printf "\n"
    }
    printf "\n"

    printf "%-8s %12s %10s %8s %14s %14s\n", "FFO", "public CPU s", "ours CPU s", "ratio", "public nodes", "ours nodes"
    for (n = 40; n <= 44; n++) {
      p = cpu[n " public"] / count[n " public"]; o = cpu[n " ours"] / count[n " ours"]
      tp += p; to += o; np += nodes[n " public"]; no += nodes[n " ours"]
      printf "#%-7d %12.2f %10.2f %8.2f %14d %14d\n", n, p, o, p / o, nodes[n " public"], nodes[n " ours"]
    }
    printf "%-8s %12.2f %10.2f %8.2f %14d %14d\n", "#40-44", tp, to, tp / to, np, no
    if (count["all evaluated"] > 0) {
      e = cpu["all evaluated"] / count["all evaluated"]
      printf "%-8s %12.2f %10.2f %8.2f %14d %14d   (ours with the trained evaluation, BM_Ffo40to44Evaluated)\n",
             "#40-44", tp, e, tp / e, np, nodes["all evaluated"]
    }
  }' "$results"
