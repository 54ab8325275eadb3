#!/usr/bin/env bash
# The review window's event loop while it judges a whole game, on a private
# Xvfb with openbox managing the windows (stopped by their pids), then on
# the offscreen platform. No sound server: the window makes no sound.
#
#   bash bench/ui/review_frames.sh [build folder] [runs]
set -euo pipefail
. "$(dirname "$0")/../private_session.sh"
BUILD="${1:-build}"
RUNS="${2:-5}"
cmake --build "$BUILD" --target review_frames >/dev/null
begin_private_session
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:/nonexistent/ranvel-bench

start_private_xvfb "$work"
openbox >/dev/null 2>&1 &
session_pids+=($!)
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
echo "load before: $(uptime)"
echo "== xcb on Xvfb with openbox"
"$BUILD/bench/ui/review_frames" "$RUNS" 2>/dev/null
echo "== offscreen"
QT_QPA_PLATFORM=offscreen "$BUILD/bench/ui/review_frames" "$RUNS" 2>/dev/null
echo "load after: $(uptime)"
