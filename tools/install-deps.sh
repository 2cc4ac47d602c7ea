#!/usr/bin/env bash
# Installs the Debian packages missing for what is asked. Run as root, or as
# a user with sudo.
#
#   bash tools/install-deps.sh            what builds and runs the game
#                                         (tools/play.sh)
#   bash tools/install-deps.sh --package  and what builds the .deb
#   bash tools/install-deps.sh --tests    and everything the tests use: the
#                                         test libraries, Xvfb and the X
#                                         tools, Chromium, Firefox ESR and
#                                         WebKitGTK's WebDriver, clang for
#                                         the fuzzing, the package checks
#                                         (tools/test.sh)
set -euo pipefail

# The compiler and CMake, the libraries the game links (libpng: the build's
# own picture tools), and the fonts with the tools that cut them down.
game=(
  build-essential cmake pkg-config
  libsdl2-dev libfreetype-dev libgif-dev libpng-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation python3 python3-fonttools
)
# cpack's Debian package: dpkg-shlibdeps works out the libraries it needs.
package=(dpkg-dev file)
tests=(
  "${package[@]}"
  libgtest-dev googletest libbenchmark-dev
  xvfb xdotool imagemagick x11-utils
  chromium python3-websocket firefox-esr webkit2gtk-driver
  clang libclang-rt-14-dev
  appstream desktop-file-utils groff-base
)

case "${1:-}" in
  "") packages=("${game[@]}") ;;
  --package) packages=("${game[@]}" "${package[@]}") ;;
  --tests) packages=("${game[@]}" "${tests[@]}") ;;
  *) echo "usage: bash tools/install-deps.sh [--package|--tests]" >&2; exit 2 ;;
esac

die() { echo "install-deps.sh: $*" >&2; exit 1; }
# shellcheck source=lib/install-packages.sh
source "$(dirname "$0")/lib/install-packages.sh"
install_missing_packages "${packages[@]}"
