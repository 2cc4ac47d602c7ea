#!/usr/bin/env bash
# The Windows port's toolchain: Debian's MinGW-w64 cross compilers and
# Debian's own sources of SDL2, FreeType and giflib, built as static Windows
# libraries into a cache outside the clone; Debian's wine runs what the build
# runs (see tools/windows/README.md).
#
#   bash tools/windows.sh deps    install what is missing, fetch and build the
#                                 libraries once, print the cache folder
#   bash tools/windows.sh build   and build korvanth.exe and korvanth-replay.exe
#                                 into build-windows/, and the download
#                                 build-windows/korvanth-windows.zip
#   bash tools/windows.sh test [BUILD_DIR]
#                                 build, then run the Windows tests under wine
#                                 against the native build (build/ unless
#                                 named; configured and built when missing)
#
# Run as root, or as a user with sudo when a package is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

die() { echo "windows.sh: $*" >&2; exit 1; }

cache=${KORVANTH_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvanth-windows}
jobs=$(nproc)
# Bump when a library's build options change: its next run rebuilds it.
recipe=1
mingw=x86_64-w64-mingw32
giflib_make=(make CC="$mingw-gcc-posix" AR="$mingw-ar")
wine=/usr/lib/wine/wine64

# Installing packages, fetching Debian's sources and building each library
# once: shared with tools/web.sh.
# shellcheck source=lib/debian-sources.sh
source tools/lib/debian-sources.sh

# Packages from Debian: the cross compilers, wine (which runs the build's
# own tools and the tests), the fonts the build cuts down, and what fetching
# sources needs.
install_packages() {
  install_missing_packages \
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    mingw-w64-x86-64-dev mingw-w64-tools wine64 \
    cmake make pkgconf zip \
    python3 python3-fonttools fonts-liberation fonts-dejavu-core fonts-dejavu-extra \
    dpkg-dev patch xz-utils \
    apt debian-archive-keyring gpgv
}

# Each builder gets <source> <build> <prefix>. Every library keeps its
# licence in <prefix>/share/licenses/, for the download.
build_sdl2() {
  cmake -S "$1" -B "$2" --toolchain "$root/tools/windows/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$3" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF &&
  cmake --build "$2" -j "$jobs" &&
  cmake --install "$2" &&
  install -D -m 644 "$1/LICENSE.txt" "$3/share/licenses/SDL2.txt"
}

build_freetype() {
  cmake -S "$1" -B "$2" --toolchain "$root/tools/windows/toolchain.cmake" "${freetype_options[@]}" \
    -DCMAKE_INSTALL_PREFIX="$3" &&
  cmake --build "$2" -j "$jobs" &&
  cmake --install "$2" &&
  install -D -m 644 "$1/docs/FTL.TXT" "$3/share/licenses/FreeType.txt"
}

# ---------------------------------------------------------------------------
deps() {
  install_packages
  [ -x "$wine" ] || die "$wine not found (package wine64)"
  local gcc_version crt_version
  gcc_version=$("$mingw-gcc-posix" -dumpfullversion) || die "$mingw-gcc-posix does not run"
  crt_version=$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)
  toolchain="mingw-w64 gcc $gcc_version, runtime $crt_version"
  lock_cache windows.sh

  build_libraries WINDOWS windows.sh "(first time: a few minutes)"
  echo "$cache"
}

# A wine prefix of the cache's own for the build's tools (the embedding
# tool), made once. Wine asks for no Mono or Gecko download.
wine_env=(WINEPREFIX="$cache/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=")
make_wine_prefix() {
  [ -f "$cache/wine/.korvanth-ready" ] && return
  echo "== making a wine prefix for the build's tools"
  rm -rf "$cache/wine"
  env "${wine_env[@]}" DISPLAY= "$wine" wineboot -i >"$cache/logs/wineboot.log" 2>&1 ||
    die "wineboot failed (see $cache/logs/wineboot.log)"
  env "${wine_env[@]}" /usr/lib/wine/wineserver -w
  touch "$cache/wine/.korvanth-ready"
}

# The DLLs a Windows program may import: those of Windows itself. Anything
# else (a C++ runtime, winpthreads, SDL2) would be missing on a player's
# machine.
system_dlls=(kernel32 user32 gdi32 advapi32 shell32 ole32 oleaut32 imm32 version winmm setupapi cfgmgr32 msvcrt)
check_imports() {  # <program.exe>
  local dll imports
  imports=$("$mingw-objdump" -p "$1" | awk '/DLL Name:/ { print tolower($3) }') || die "objdump failed on $1"
  for dll in $imports; do
    [[ " ${system_dlls[*]} " == *" ${dll%.dll} "* ]] || die "$(basename "$1") imports $dll, which Windows does not have"
  done
  echo "$(basename "$1") imports only system DLLs: ${imports//$'\n'/ }"
}

build() {
  deps
  make_wine_prefix
  local dir=build-windows log=$cache/logs/build-windows.log
  echo "== building the game for Windows"
  # Configured afresh when the libraries changed, or are another cache's
  # (KORVANTH_WINDOWS_CACHE): pkg_check_modules keeps its first answer.
  if [ ! -f "$dir/CMakeCache.txt" ] || [ "$cache/current.cmake" -nt "$dir/CMakeCache.txt" ] ||
    ! grep -qF "SDL2_DIR:PATH=$cache/" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
    local emulator
    emulator="env;$(IFS=';'; echo "${wine_env[*]}");$wine"
    cmake -S . -B "$dir" --toolchain tools/windows/toolchain.cmake -C tools/windows/deps.cmake \
      -DCMAKE_BUILD_TYPE=Release -DKORVANTH_TESTS=OFF -DKORVANTH_BENCH=OFF \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" >"$cache/logs/configure-windows.log" 2>&1 ||
      die "configuring $dir failed (see $cache/logs/configure-windows.log)"
  else
    cmake -S . -B "$dir" >"$cache/logs/configure-windows.log" 2>&1 ||
      die "configuring $dir failed (see $cache/logs/configure-windows.log)"
  fi
  cmake --build "$dir" -j "$jobs" --target korvanth korvanth-replay >"$log" 2>&1 ||
    die "building $dir failed (see $log)"
  check_imports "$dir/game/korvanth.exe"
  check_imports "$dir/tools/replay/korvanth-replay.exe"
  bash tools/windows/make-zip.sh "$dir" "$cache"
}

case "${1:-}" in
  deps) deps ;;
  build) build ;;
  test) exec bash tools/test-windows.sh "${2:-build}" ;;
  *) die "usage: bash tools/windows.sh deps|build|test [BUILD_DIR]" ;;
esac
