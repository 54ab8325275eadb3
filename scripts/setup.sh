#!/usr/bin/env bash
# Installs the Debian packages Ranvel needs:
#   bash scripts/setup.sh          # what building and playing the game and
#                                  # the teachers' tool need
#   bash scripts/setup.sh --test   # and what the tests, the benchmarks, the
#                                  # fuzzing, the package check and the
#                                  # browser edition need
#   bash scripts/setup.sh --web    # what building the browser edition needs
# Skips apt entirely when all of them are already present, so a second run is fast.
set -euo pipefail

# Building the game and ranvel-cli, and what the game uses when it runs: the
# media player bar's GStreamer plugins, a Japanese font, Qt's own Japanese
# dialog texts. The sound server is the desktop's own.
GAME_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-multimedia-dev libfontconfig-dev libpulse-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-vlgothic qt6-translations-l10n
)

# The tests start their own display, window manager and sound server and
# record it; the report test drives a browser; the fuzzers need clang; the
# layout check clang-format; the package check the Debian tools; the review
# window's test reads its PDF with poppler.
TEST_PACKAGES=(
  pulseaudio pulseaudio-utils sox openbox
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick
  libbenchmark-dev libx11-dev
  chromium
  clang-14 libclang-rt-14-dev clang-format-14
  desktop-file-utils appstream dpkg-dev file man-db
  poppler-utils
)

# The browser edition: the WebAssembly compiler. Its tests drive Chromium
# (above) from Node.js; a Node.js installed otherwise than from Debian
# counts as present.
WEB_PACKAGES=(emscripten)
command -v node >/dev/null && command -v npm >/dev/null || WEB_PACKAGES+=(nodejs npm)

case ${1:-} in
  "") PACKAGES=("${GAME_PACKAGES[@]}") ;;
  --test) PACKAGES=("${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}") ;;
  --web) PACKAGES=("${WEB_PACKAGES[@]}") ;;
  *) echo "usage: bash scripts/setup.sh [--test|--web]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
fi
