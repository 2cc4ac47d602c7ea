# Initial cache (cmake -C) for the browser build: points the project's
# find_package(SDL2), find_package(GIF) and pkg_check_modules(... freetype2)
# at the static WebAssembly libraries that `bash tools/web.sh deps` built.
#
#   emcmake cmake -S . -B build-web -C tools/web/deps.cmake \
#     -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" ...
#
# The cache folder is the one tools/web.sh uses: KORVANTH_WEB_CACHE (a -D
# value or the environment), else $XDG_CACHE_HOME/korvanth-web, else
# $HOME/.cache/korvanth-web. tools/web.sh deps writes current.cmake there with
# the install prefix of each library's current Debian version.

if(DEFINED KORVANTH_WEB_CACHE)
  set(_web_cache "${KORVANTH_WEB_CACHE}")
elseif(DEFINED ENV{KORVANTH_WEB_CACHE} AND NOT "$ENV{KORVANTH_WEB_CACHE}" STREQUAL "")
  set(_web_cache "$ENV{KORVANTH_WEB_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_web_cache "$ENV{XDG_CACHE_HOME}/korvanth-web")
else()
  set(_web_cache "$ENV{HOME}/.cache/korvanth-web")
endif()
include("${_web_cache}/current.cmake" OPTIONAL RESULT_VARIABLE _web_current)
if(NOT _web_current)
  message(FATAL_ERROR "No WebAssembly libraries in ${_web_cache}: run `bash tools/web.sh deps` first")
endif()

# SDL2: its own config file (SDL2::SDL2 is an alias of SDL2::SDL2-static).
# Named outright because emscripten's sysroot, searched first, holds a
# sdl2-config.cmake of its own that links emscripten's SDL2 port
# (-sUSE_SDL=2, a download), which the project must never use.
set(SDL2_DIR "${KORVANTH_WEB_SDL2}/lib/cmake/SDL2" CACHE PATH "SDL2 for WebAssembly" FORCE)

# giflib: FindGIF takes these as found.
set(GIF_INCLUDE_DIR "${KORVANTH_WEB_GIFLIB}/include" CACHE PATH "giflib for WebAssembly" FORCE)
set(GIF_LIBRARY "${KORVANTH_WEB_GIFLIB}/lib/libgif.a" CACHE FILEPATH "giflib for WebAssembly" FORCE)

# FreeType through pkg-config: FindPkgConfig adds <prefix>/lib/pkgconfig of
# each CMAKE_PREFIX_PATH entry to PKG_CONFIG_PATH, and --env-only (pkgconf)
# keeps the machine's own .pc files (x86-64 libraries) out.
set(CMAKE_PREFIX_PATH "${KORVANTH_WEB_FREETYPE};${KORVANTH_WEB_SDL2};${KORVANTH_WEB_GIFLIB}"
  CACHE STRING "WebAssembly libraries" FORCE)
set(PKG_CONFIG_ARGN "--env-only" CACHE STRING "pkg-config reads only PKG_CONFIG_PATH" FORCE)

# emscripten's toolchain file searches libraries and headers only under its
# find roots (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY/INCLUDE/PACKAGE = ONLY) and
# re-roots every other path below them. With the cache folder as a root too,
# paths inside it are searched as they are (pkg_check_modules looks up
# libfreetype.a in the -L folder freetype2.pc names); the toolchain file
# appends its sysroot after it.
set(CMAKE_FIND_ROOT_PATH "${_web_cache}" CACHE STRING "Find roots before emscripten's sysroot" FORCE)

unset(_web_cache)
unset(_web_current)
