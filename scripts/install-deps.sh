#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run, test and benchmark.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libavformat-dev libavcodec-dev libavfilter-dev libswscale-dev libswresample-dev libavutil-dev
  libsdl2-dev libxml2-dev
  fonts-wqy-microhei
  libgtest-dev ffmpeg
  gstreamer1.0-tools gstreamer1.0-plugins-base-apps gstreamer1.0-plugins-good gstreamer1.0-libav
  clang libclang-rt-14-dev
  xvfb xauth imagemagick xdotool x11-utils time openbox wmctrl
  desktop-file-utils appstream qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
  dbus-daemon
  parallel
  lintian devscripts man-db help2man
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
