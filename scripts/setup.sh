#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Ranvel needs.
# Skips apt entirely when all of them are already present, so a second run is fast.
set -euo pipefail

PACKAGES=(
  cmake g++ make
  qt6-base-dev qt6-multimedia-dev libfontconfig-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  pulseaudio pulseaudio-utils libpulse-dev sox openbox
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick
  fonts-vlgothic qt6-translations-l10n
  libbenchmark-dev libx11-dev
  chromium
  clang-14 libclang-rt-14-dev clang-format-14
  desktop-file-utils appstream dpkg-dev file man-db
)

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
