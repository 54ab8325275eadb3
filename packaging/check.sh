#!/usr/bin/env bash
# Checks the desktop package of a configured and built tree:
#   bash packaging/check.sh <build folder>
# 1. desktop-file-validate and appstreamcli validate on the entry and the
#    metadata;
# 2. CPack builds ranvel_<version>_<arch>.deb in the build folder;
#    its copyright file is in Debian's machine-readable form with the terms
#    of LICENSE; its manual page of ranvel-cli renders without a warning and
#    has a subsection for every command of `ranvel-cli --help` naming every
#    option of that command's help;
# 3. as root only (it changes the system): apt-get installs the package;
#    the installed game starts under a private X server with a private
#    PulseAudio null sink, so it must open /usr/bin/Sok.wav to show its main
#    window (a copy of the program without the file shows the error box
#    instead, which proves a sound device was seen); "終了" ends it with
#    status 0; apt-get purge removes it and no file of it remains.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:?usage: packaging/check.sh <build folder>}
BUILD=$(cd "$BUILD" && pwd)

echo "== desktop entry and AppStream metadata"
desktop-file-validate packaging/org.ranvel.Ranvel.desktop
appstreamcli validate --no-net packaging/org.ranvel.Ranvel.metainfo.xml

echo "== Debian package"
rm -f "$BUILD"/ranvel_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null 2>"$BUILD/cpack.log") || { cat "$BUILD/cpack.log"; exit 1; }
deb=$(ls "$BUILD"/ranvel_*.deb)
echo "$deb"
dpkg-deb -f "$deb" Depends
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== copyright file and manual page in the package"
dpkg-deb -x "$deb" "$work/deb"
copyright="$work/deb/usr/share/doc/ranvel/copyright"
page="$work/deb/usr/share/man/man1/ranvel-cli.1.gz"
for f in "$copyright" "$page"; do
  [ -f "$f" ] || { echo "the package lacks ${f#"$work/deb"}" >&2; exit 1; }
done
holder=$(sed -n 's/^Copyright (c) //p' LICENSE)
if [ "$(head -1 "$copyright")" != "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
   ! grep -qx 'Files: \*' "$copyright" || ! grep -qxF "Copyright: $holder" "$copyright" ||
   ! grep -qx 'License: Expat' "$copyright"; then
  echo "$copyright is not a machine-readable copyright file of the MIT licence for $holder:" >&2
  cat "$copyright" >&2
  exit 1
fi
# The terms: one space before each line, " ." for an empty one.
if ! diff <(sed '1,/^License: Expat$/d; s/^ \.$//; s/^ //' "$copyright") \
          <(sed '1,/^Copyright (c)/d' LICENSE | sed '1{/^$/d}') >&2; then
  echo "the terms in the copyright file are not those of LICENSE" >&2
  exit 1
fi
command -v man >/dev/null || { echo "reading the manual page needs man (Debian package man-db)" >&2; exit 1; }
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err"
if [ -s "$work/man.err" ]; then
  echo "the manual page of ranvel-cli renders with warnings:" >&2
  cat "$work/man.err" >&2
  exit 1
fi
cli="$BUILD/cli/ranvel-cli"
for command in $("$cli" --help | sed -n '/^Commands:$/,/^$/s/^  \([a-z]*\) .*/\1/p'); do
  # The subsection: from its heading to the next heading.
  sed -n "/^   $command\$/,/^ \{0,3\}[^ ]/p" "$work/man.txt" | sed '$d' >"$work/section.txt"
  [ -s "$work/section.txt" ] || { echo "the manual page has no subsection $command" >&2; exit 1; }
  for option in $("$cli" "$command" --help | grep -oE -- '(^|[ [])--?[a-z][a-z-]*' | tr -d ' [' | sort -u); do
    grep -qF -- "$option" "$work/section.txt" ||
      { echo "the manual page's subsection $command does not name $option" >&2; exit 1; }
  done
done
echo "copyright: MIT for $holder; manual page: $(wc -l <"$work/man.txt") lines, every command and option"

if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the install test is left out"
  exit 0
fi
if dpkg-query -W -f='${Status}' ranvel 2>/dev/null | grep -q 'installed'; then
  echo "a package named ranvel is already installed here; not touching it" >&2
  exit 1
fi

xvfb_pid=
pulse_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if dpkg-query -W -f='${Status}' ranvel 2>/dev/null | grep -q 'installed'; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y ranvel >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== install"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y \
  --no-install-recommends "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
dpkg -L ranvel >"$work/files"
for f in /usr/bin/ranvel /usr/bin/Sok.wav /usr/bin/ranvel-cli /usr/share/applications/org.ranvel.Ranvel.desktop \
         /usr/share/metainfo/org.ranvel.Ranvel.metainfo.xml \
         /usr/share/icons/hicolor/48x48/apps/org.ranvel.Ranvel.png \
         /usr/share/doc/ranvel/copyright /usr/share/man/man1/ranvel-cli.1.gz \
         /usr/share/ranvel/evaluation.bin; do
  grep -qx "$f" "$work/files" || { echo "the package lacks $f" >&2; exit 1; }
  [ -f "$f" ] || { echo "$f was not installed" >&2; exit 1; }
done
desktop-file-validate /usr/share/applications/org.ranvel.Ranvel.desktop
[ "$(/usr/bin/ranvel-cli perft 3)" = 56 ] || { echo "the installed ranvel-cli doesn't count moves" >&2; exit 1; }
[ "$(man -w ranvel-cli)" = /usr/share/man/man1/ranvel-cli.1.gz ] ||
  { echo "man ranvel-cli does not find the installed page" >&2; exit 1; }

echo "== the installed game starts and opens /usr/bin/Sok.wav"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" PULSE_RUNTIME_PATH="$work/runtime/pulse"
unset PULSE_SERVER
pulseaudio -n -D --exit-idle-time=-1 --log-target="file:$work/pulse.log" \
  --load="module-native-protocol-unix auth-anonymous=1"
pulse_pid=$(cat "$PULSE_RUNTIME_PATH/pid")
pactl load-module module-null-sink sink_name=pkg_null sink_properties=device.description=PkgNull >/dev/null
pactl set-default-sink pkg_null

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
  display=$(cat "$work/display")
  [ -n "$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"
unset QT_QPA_PLATFORM

# The window named "Ranvel" and its size; fails after 20 s without one.
window_size() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ranvel$' | head -1)
  xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p'
}

/usr/bin/ranvel >"$work/game.log" 2>&1 &
game_pid=$!
size=$(window_size)
if [ "$size" != "387x378" ]; then
  echo "the installed game showed a ${size:-missing} window instead of its main window:" >&2
  cat "$work/game.log" >&2
  exit 1
fi
# The media player holds the file open while it is loaded.
if ! ls -l "/proc/$game_pid/fd" 2>/dev/null | grep -q ' -> /usr/bin/Sok.wav$'; then
  echo "/usr/bin/Sok.wav is not among the installed game's open files" >&2
  exit 1
fi
xdotool mousemove --sync 403 359 click 1  # "終了"
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$game_pid" || status=$?
[ "$status" -eq 0 ] || { echo "the game ended with status $status" >&2; exit 1; }
echo "main window shown, Sok.wav opened, status 0 after 終了"

# The same program without "Sok.wav" beside it must refuse to start.
mkdir "$work/bare"
cp /usr/bin/ranvel "$work/bare/ranvel"
"$work/bare/ranvel" >"$work/bare.log" 2>&1 &
game_pid=$!
size=$(window_size)
if [ -z "$size" ] || [ "$size" = "387x378" ]; then
  echo "without Sok.wav the program did not stop with its error box (window: ${size:-none})" >&2
  exit 1
fi
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=
echo "control: without Sok.wav beside it the program shows its error box"

echo "== purge"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 purge -y ranvel \
  >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; exit 1; }
if dpkg-query -W -f='${Status}' ranvel 2>/dev/null | grep -q 'installed'; then
  echo "ranvel is still known to dpkg after purge" >&2
  exit 1
fi
left=0
while read -r f; do
  # Folders shared with other packages (/usr, /usr/share/icons/...) stay.
  if [ -e "$f" ] && [ ! -d "$f" ]; then
    echo "left behind: $f" >&2
    left=1
  elif [ -d "$f" ] && ! dpkg -S "$f" >/dev/null 2>&1 && [ -z "$(ls -A "$f")" ]; then
    echo "empty folder left behind: $f" >&2
    left=1
  fi
done <"$work/files"
[ "$left" -eq 0 ] || exit 1
echo "purged: none of its $(wc -l <"$work/files") paths is left"
