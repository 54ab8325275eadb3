#!/usr/bin/env bash
# Latency of the click from ClickPlayer::Play() to its onset on the output:
# a PulseAudio daemon of its own (private runtime folder, stopped by its
# pid) with a null sink whose monitor click_latency records.
#
#   bash bench/ui/click_latency.sh [build folder] [clicks]
set -euo pipefail
. "$(dirname "$0")/../private_session.sh"
BUILD="${1:-build}"
CLICKS="${2:-10}"
cmake --build "$BUILD" --target click_latency >/dev/null
begin_private_session
start_private_pulse "$work" latency_null
"$BUILD/bench/ui/click_latency" latency_null.monitor "$CLICKS"
