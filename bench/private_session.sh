# Sourced by the benchmark scripts, which start what they need of their own
# and stop it by its pid.
#
# begin_private_session makes the work folder $work and, when the script
# exits, stops every process whose pid is in session_pids (the last started
# first) and removes the folder. The start_* functions below add theirs.
begin_private_session() {
  work="$(mktemp -d)"
  session_pids=()
  trap end_private_session EXIT
}
end_private_session() {
  local i
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
    kill "${session_pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}

# start_private_xvfb WORKDIR starts Xvfb on a free display, points this shell
# at it (DISPLAY, QT_QPA_PLATFORM=xcb) and sets xvfb_pid (stopped with the
# session).
start_private_xvfb() {
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$1/display" 2>/dev/null &
  xvfb_pid=$!
  session_pids+=("$xvfb_pid")
  for _ in $(seq 50); do [ -s "$1/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$1/display")"
  export QT_QPA_PLATFORM=xcb
}

# start_private_pulse WORKDIR SINK starts a
# PulseAudio daemon of its own in WORKDIR/runtime (so it never meets another
# one on the machine) with the null sink SINK as its default, points this
# shell at it, and sets pulse_pid (stopped with the session).
start_private_pulse() {
  export XDG_RUNTIME_DIR="$1/runtime" PULSE_RUNTIME_PATH="$1/runtime/pulse"
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
  unset PULSE_SERVER
  pulseaudio -n -D --exit-idle-time=-1 --log-target=file:"$1/pulse.log" \
    --load="module-native-protocol-unix auth-anonymous=1"
  pulse_pid="$(cat "$PULSE_RUNTIME_PATH/pid")"
  session_pids+=("$pulse_pid")
  pactl load-module module-null-sink sink_name="$2" >/dev/null
  pactl set-default-sink "$2"
}
