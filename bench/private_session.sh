# Sourced by the benchmark scripts, which start what they need of their own
# and stop it by its pid.
#
# start_private_xvfb WORKDIR starts Xvfb on a free display, points this shell
# at it (DISPLAY, QT_QPA_PLATFORM=xcb) and sets xvfb_pid.
start_private_xvfb() {
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$1/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$1/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$1/display")"
  export QT_QPA_PLATFORM=xcb
}

# start_private_pulse WORKDIR SINK starts a
# PulseAudio daemon of its own in WORKDIR/runtime (so it never meets another
# one on the machine) with the null sink SINK as its default, points this
# shell at it, and sets pulse_pid for the caller's clean-up to stop it.
start_private_pulse() {
  export XDG_RUNTIME_DIR="$1/runtime" PULSE_RUNTIME_PATH="$1/runtime/pulse"
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
  unset PULSE_SERVER
  pulseaudio -n -D --exit-idle-time=-1 --log-target=file:"$1/pulse.log" \
    --load="module-native-protocol-unix auth-anonymous=1"
  pulse_pid="$(cat "$PULSE_RUNTIME_PATH/pid")"
  pactl load-module module-null-sink sink_name="$2" >/dev/null
  pactl set-default-sink "$2"
}
