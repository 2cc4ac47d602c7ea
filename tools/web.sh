#!/usr/bin/env bash
# The browser port's toolchain: Debian's emscripten and Debian's own sources
# of SDL2, FreeType and giflib, built as static WebAssembly libraries into a
# cache outside the clone (see tools/web/README.md).
#
#   bash tools/web.sh deps    install what is missing, fetch and build the
#                             libraries once, print the cache folder
#   bash tools/web.sh build   and build the game into build-web/site/ (the
#                             page, korvanth.js, korvanth.wasm), and the replay
#                             tool for node (build-web-node/)
#   bash tools/web.sh serve   build if needed, then serve build-web/site/ on
#                             127.0.0.1 (port 8000, or $KORVANTH_WEB_PORT)
#
# Run as root, or as a user with sudo when a package is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

die() { echo "web.sh: $*" >&2; exit 1; }

cache=${KORVANTH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvanth-web}
jobs=$(nproc)
# Debian's emscripten runs its JS optimiser with /usr/bin/node, which may be a
# newer Node than Debian's (one that does not search Debian's module folder).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Bump when a library's build options change: its next run rebuilds it.
recipe=2
giflib_make=(emmake make)

# Installing packages, fetching Debian's sources and building each library
# once: shared with tools/windows.sh.
# shellcheck source=lib/debian-sources.sh
source tools/lib/debian-sources.sh

# Packages from Debian: the toolchain and what fetching sources needs.
install_packages() {
  install_missing_packages \
    emscripten node-acorn nodejs binaryen terser \
    cmake make pkgconf \
    dpkg-dev patch xz-utils \
    apt debian-archive-keyring gpgv
}

# Whether every library current.cmake points at is built, with this recipe
# and this emscripten.
built_already() {
  local current=$cache/current.cmake want="recipe $recipe, $toolchain" prefix count=0
  [ -f "$current" ] || return 1
  while read -r prefix; do
    [ "$(cat "$prefix/.korvanth-built" 2>/dev/null)" = "$want" ] || return 1
    count=$((count + 1))
  done < <(sed -n 's/^set(KORVANTH_WEB_[A-Z0-9]* "\(.*\)")$/\1/p' "$current")
  [ "$count" -eq 3 ]
}

# Each builder chains its steps with &&: it runs where set -e does not apply.
# The page uses SDL for its window, events (keys, mouse, touch) and gamepads
# only: it puts each frame into the canvas itself, plays no sound and reads
# no file, so the rest of SDL (its renderers and surface blitters, audio,
# OpenGL ES, haptic, sensors, power, locale, URLs, assertions' dialogs) is
# left out, and what stays is built for size (none of it is on a frame's
# path): SDL_LEAN_AND_MEAN leaves its surfaces only the generic blitter,
# which nothing on the page calls either.
build_sdl2() {  # <source> <build> <prefix>
  emcmake cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$3" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$node" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_JOYSTICK=ON -DSDL_HIDAPI=OFF \
    -DSDL_RENDER=OFF -DSDL_AUDIO=OFF -DSDL_OPENGLES=OFF -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF \
    -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
    -DSDL_FILESYSTEM=OFF -DSDL_ASSERTIONS=disabled -DCMAKE_C_FLAGS=-DSDL_LEAN_AND_MEAN=1 &&
  cmake --build "$2" -j "$jobs" &&
  cmake --install "$2"
}

# The page's FreeType reads the built-in TrueType fonts only (from memory,
# plain TrueType, neither variable nor with bitmaps or colour layers) and
# draws their outlines unhinted: its bytecode interpreter, its readers of
# compressed, Mac and incremental fonts, its SVG and colour glyphs and its
# glyph-name tables (the largest data the program would hold) are left out.
# Windows keeps FreeType's own options (tools/lib/debian-sources.sh).
freetype_page_leaves_out=(
  FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB
  FT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_ADOBE_GLYPH_LIST
  FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK
  FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG
  TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_POSTSCRIPT_NAMES
  TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_SUBPIXEL_HINTING
  TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF
)

# Turns each option off in the source's ftoption.h (which the build installs,
# so the game compiles with the library's own options); fails when one is no
# longer there to turn off.
leave_out_freetype_options() {  # <source>
  local options=$1/include/freetype/config/ftoption.h option
  for option in "${freetype_page_leaves_out[@]}"; do
    sed -i -E "s/^#define ${option}( .*)?$/#undef ${option}/" "$options" &&
    grep -q "^#undef ${option}$" "$options" || { echo "$options: no $option to leave out"; return 1; }
  done
}

build_freetype() {  # <source> <build> <prefix>
  leave_out_freetype_options "$1" &&
  emcmake cmake -S "$1" -B "$2" "${freetype_options[@]}" -DCMAKE_INSTALL_PREFIX="$3" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$node" &&
  cmake --build "$2" -j "$jobs" &&
  cmake --install "$2"
}

# ---------------------------------------------------------------------------
deps() {
  install_packages
  node=$(command -v node) || die "node not found (package nodejs)"
  # emcc checks clang and node on every call when it cannot record that it
  # did (Debian's cache is read-only): check once here, then skip it (a
  # third less time per compile, half per link).
  local check
  check=$(emcc --check 2>&1) || die "emcc --check failed: run it to see why"
  emversion=$(awk 'NR == 1 { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+\.[0-9]+\.[0-9]+$/) print $i }' <<<"$check")
  [ -n "$emversion" ] || die "cannot read emscripten's version from emcc --check"
  export EMCC_SKIP_SANITY_CHECK=1
  # Debian ships emscripten's system libraries prebuilt in a frozen cache; a
  # link that needed to build one would fail rather than download anything.
  local emcache
  emcache=$(em-config CACHE 2>/dev/null) || die "em-config does not run (package emscripten)"
  [ -f "$emcache/sysroot/lib/wasm32-emscripten/libc.a" ] ||
    die "emscripten's system libraries are missing from $emcache"

  toolchain="emscripten $emversion"
  # One run at a time per cache (two clones may share it), and only while
  # the libraries are looked at or built: the lock is let go before the game
  # is built or served.
  lock_cache web.sh
  # Building or serving with every library already built needs no network:
  # the index is refreshed (and new versions built) by `web.sh deps`.
  if [ "${1:-}" = "built" ] && built_already; then
    exec 9>&-
    echo "$cache"
    return
  fi

  build_libraries WEB web.sh "(first time: several minutes)"
  exec 9>&-
  echo "$cache"
}

# Configures a build folder for the browser (afresh when the libraries
# changed: pkg_check_modules keeps its first answer) and builds targets in it.
#   web_build <folder> <targets> -- <cmake options>
web_build() {
  local dir=$1 targets=$2
  shift 3
  if [ ! -f "$dir/CMakeCache.txt" ] || [ "$cache/current.cmake" -nt "$dir/CMakeCache.txt" ]; then
    rm -rf "$dir"
    emcmake cmake -S . -B "$dir" -C tools/web/deps.cmake -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$node" "$@" >"$cache/logs/configure-$(basename "$dir").log" 2>&1 ||
      die "configuring $dir failed (see $cache/logs/configure-$(basename "$dir").log)"
  else
    # (A target new in the CMake files is only known once they are read again.)
    cmake -S . -B "$dir" >"$cache/logs/configure-$(basename "$dir").log" 2>&1 ||
      die "configuring $dir failed (see $cache/logs/configure-$(basename "$dir").log)"
  fi
  # shellcheck disable=SC2086
  cmake --build "$dir" -j "$jobs" --target $targets >"$cache/logs/build-$(basename "$dir").log" 2>&1 ||
    die "building $dir failed (see $cache/logs/build-$(basename "$dir").log)"
}

# The site (build-web/site: the page, korvanth.js and korvanth.wasm; beside
# it build-web/site-names, the same with its functions' names, for the tests
# and profiles), and the replay tool for node
# (build-web-node/tools/replay/korvanth-replay.js), built apart with
# WebAssembly's own exceptions since it never waits.
build() {
  deps built
  echo "== building the game for the browser"
  web_build build-web "korvanth-site korvanth-site-names" --
  echo "== building the replay tool for node"
  web_build build-web-node korvanth-replay -- -DKORVANTH_SDL=OFF -DKORVANTH_WASM_EXCEPTIONS=ON
  echo "the site: $(pwd)/build-web/site"
}

# Serves the site on this machine only, building it first when needed. A
# port in use (or not a port) is one line naming it.
serve() {
  local port=${KORVANTH_WEB_PORT:-8000}
  [[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] ||
    die "KORVANTH_WEB_PORT=$port is not a port number (1 to 65535)"
  build
  exec /usr/bin/python3 - "$port" build-web/site <<'PYTHON'
import functools
import http.server
import sys

port, site = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as e:
    sys.exit(f"web.sh: cannot serve on 127.0.0.1 port {port} ({e.strerror}): "
             "set KORVANTH_WEB_PORT to a free port")
print(f"== Korvanth at http://127.0.0.1:{port}/ (Ctrl+C stops)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PYTHON
}

case "${1:-}" in
  deps) deps ;;
  build) build ;;
  serve) serve ;;
  *) die "usage: bash tools/web.sh deps|build|serve" ;;
esac
