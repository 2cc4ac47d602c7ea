# Initial cache (cmake -C) for the Windows build: points the project's
# find_package(SDL2), find_package(GIF) and pkg_check_modules(... freetype2)
# at the static Windows libraries that `bash tools/windows.sh deps` built.
#
#   cmake -S . -B build-windows --toolchain tools/windows/toolchain.cmake -C tools/windows/deps.cmake
#
# The cache folder is the one tools/windows.sh uses: KORVANTH_WINDOWS_CACHE (a
# -D value or the environment), else $XDG_CACHE_HOME/korvanth-windows, else
# $HOME/.cache/korvanth-windows. tools/windows.sh deps writes current.cmake
# there with the install prefix of each library's current Debian version.

if(DEFINED KORVANTH_WINDOWS_CACHE)
  set(_windows_cache "${KORVANTH_WINDOWS_CACHE}")
elseif(DEFINED ENV{KORVANTH_WINDOWS_CACHE} AND NOT "$ENV{KORVANTH_WINDOWS_CACHE}" STREQUAL "")
  set(_windows_cache "$ENV{KORVANTH_WINDOWS_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_windows_cache "$ENV{XDG_CACHE_HOME}/korvanth-windows")
else()
  set(_windows_cache "$ENV{HOME}/.cache/korvanth-windows")
endif()
include("${_windows_cache}/current.cmake" OPTIONAL RESULT_VARIABLE _windows_current)
if(NOT _windows_current)
  message(FATAL_ERROR "No Windows libraries in ${_windows_cache}: run `bash tools/windows.sh deps` first")
endif()

# SDL2: its own config file (SDL2::SDL2 is an alias of SDL2::SDL2-static).
set(SDL2_DIR "${KORVANTH_WINDOWS_SDL2}/lib/cmake/SDL2" CACHE PATH "SDL2 for Windows" FORCE)

# giflib: FindGIF takes these as found.
set(GIF_INCLUDE_DIR "${KORVANTH_WINDOWS_GIFLIB}/include" CACHE PATH "giflib for Windows" FORCE)
set(GIF_LIBRARY "${KORVANTH_WINDOWS_GIFLIB}/lib/libgif.a" CACHE FILEPATH "giflib for Windows" FORCE)

# FreeType through pkg-config: FindPkgConfig adds <prefix>/lib/pkgconfig of
# each CMAKE_PREFIX_PATH entry to PKG_CONFIG_PATH; the toolchain's
# x86_64-w64-mingw32-pkg-config keeps the machine's own .pc files out.
set(CMAKE_PREFIX_PATH "${KORVANTH_WINDOWS_FREETYPE};${KORVANTH_WINDOWS_SDL2};${KORVANTH_WINDOWS_GIFLIB}"
  CACHE STRING "Windows libraries" FORCE)

# The toolchain file searches libraries and headers only under its find
# roots and re-roots every other path below them; with the cache folder as
# a root too, paths inside it are searched as they are.
set(CMAKE_FIND_ROOT_PATH "${_windows_cache}" CACHE STRING "Find roots besides the MinGW-w64 tree" FORCE)

unset(_windows_cache)
unset(_windows_current)
