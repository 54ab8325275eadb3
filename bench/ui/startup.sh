#!/usr/bin/env bash
# Time from exec to the first painted main window, and resident memory then,
# for ranvel and for a bare Qt window of the same size, side by side in one
# run on a private Xvfb. Targets, with a sound device: ranvel at most 1.7x the
# bare window in time and 1.6x in memory.
#
#   bash bench/ui/startup.sh [build folder] [runs] [other build folder]
#
# Measures twice: without a sound device (no sound server) and with one (a
# PulseAudio daemon with a null sink, started here and stopped by its pid).
# With an other build folder (an older version, say), its ranvel runs in the
# same rounds as this one's and the bare window, so that both see the same
# load; the ratios then include this build's against the other's.
set -euo pipefail
. "$(dirname "$0")/../private_session.sh"
BUILD="${1:-build}"
RUNS="${2:-15}"
OTHER="${3:-}"
cmake --build "$BUILD" --target ranvel ranvel_media bare_window startup_probe >/dev/null
programs=(Ranvel Ranvel "$BUILD/ui/ranvel")
if [ -n "$OTHER" ]; then
  cmake --build "$OTHER" --target ranvel ranvel_media >/dev/null
  programs+=(Other Ranvel "$OTHER/ui/ranvel")
  echo "Ranvel: $BUILD/ui/ranvel; Other: $OTHER/ui/ranvel"
fi
programs+=(Bare Bare "$BUILD/bench/ui/bare_window")

begin_private_session

start_private_xvfb "$work"
# A runtime folder of its own, as a desktop session has one.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
echo "load before: $(uptime)"

echo "== without a sound device"
PULSE_SERVER=unix:/nonexistent/ranvel-bench "$BUILD/bench/ui/startup_probe" "$RUNS" "${programs[@]}"

echo "== with a sound device (PulseAudio null sink)"
start_private_pulse "$work" bench_null
"$BUILD/bench/ui/startup_probe" "$RUNS" "${programs[@]}"
echo "load after: $(uptime)"
