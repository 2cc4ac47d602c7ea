#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, if any is missing.
# Run as root, or as a user with sudo.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libfreetype-dev libgif-dev libpng-dev
  libgtest-dev googletest libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation python3 python3-fonttools
  xvfb xdotool imagemagick x11-utils
  chromium python3-websocket
  clang libclang-rt-14-dev
  dpkg-dev file appstream desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
