#!/usr/bin/env bash
# CPU time the idle main window uses over 10 s: utime + stime of the real
# program from /proc/<pid>/stat, read 5 s after the window appeared and again
# 10 s later, on a private Xvfb; without a sound device and with one (a
# PulseAudio null sink of its own). The game has no timers and no polling, so
# its own threads must use 0 ticks; the threads that use any are listed.
#
#   bash bench/move/idle_cpu.sh [build folder]
set -euo pipefail
. "$(dirname "$0")/../private_session.sh"
BUILD="${1:-build}"
begin_private_session
# A game still running when the script exits is stopped before the session.
game_pid=""
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; end_private_session' EXIT

start_private_xvfb "$work"

# utime + stime of pid in clock ticks (fields 14 and 15; the name in field 2
# may hold spaces, so count from the closing parenthesis).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

# "<tid> <name> <ticks>" for every thread of the game, sorted by tid.
thread_ticks() {
  local t
  for t in /proc/"$game_pid"/task/*; do
    printf '%s %s %s\n' "${t##*/}" "$(tr ' ' _ <"$t/comm")" "$(cpu_ticks "$game_pid/task/${t##*/}")"
  done | sort
}

measure() {  # measure <label>
  "$BUILD/ui/ranvel" >"$work/game.log" 2>&1 &
  game_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name '^Ranvel$' >/dev/null
  sleep 5
  local before after
  before=$(cpu_ticks "$game_pid")
  thread_ticks >"$work/threads.before"
  sleep 10
  after=$(cpu_ticks "$game_pid")
  thread_ticks >"$work/threads.after"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  echo "idle window, $1: $((after - before)) ticks of CPU in 10 s ($(getconf CLK_TCK) ticks/s)"
  # Per-thread figures are rounded separately, and a thread that ended in
  # between counts only in the total.
  join -a 2 "$work/threads.before" "$work/threads.after" |
    awk 'NF == 3 { printf "  thread %s (%s), new: %d ticks\n", $1, $2, $3 }
         NF == 5 && $3 != $5 { printf "  thread %s (%s): %d ticks\n", $1, $2, $5 - $3 }'
}

PULSE_SERVER=unix:/nonexistent/ranvel-bench measure "no sound device"

start_private_pulse "$work" bench_null
measure "PulseAudio null sink"
