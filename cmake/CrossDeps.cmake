# The libraries of a cross build (the page's WebAssembly, Windows), as an
# initial cache (cmake -C) sets them: points the project's find_package(SDL2),
# find_package(GIF) and pkg_check_modules(... freetype2) at the static
# libraries that `bash tools/<script> deps` built into its cache folder.
#
#   korvanth_cross_deps(<KIND> <folder> <title> <script>)
#
# The cache folder is the one the script uses: KORVANTH_<KIND>_CACHE (a -D
# value or the environment), else $XDG_CACHE_HOME/<folder>, else
# $HOME/.cache/<folder>. `<script> deps` writes current.cmake there with the
# install prefix of each library's current Debian version, as
# KORVANTH_<KIND>_SDL2, _FREETYPE and _GIFLIB.
function(korvanth_cross_deps kind folder title script)
  set(named KORVANTH_${kind}_CACHE)
  if(DEFINED ${named})
    set(cache "${${named}}")
  elseif(DEFINED ENV{${named}} AND NOT "$ENV{${named}}" STREQUAL "")
    set(cache "$ENV{${named}}")
  elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(cache "$ENV{XDG_CACHE_HOME}/${folder}")
  else()
    set(cache "$ENV{HOME}/.cache/${folder}")
  endif()
  include("${cache}/current.cmake" OPTIONAL RESULT_VARIABLE current)
  if(NOT current)
    message(FATAL_ERROR "No ${title} libraries in ${cache}: run `bash tools/${script} deps` first")
  endif()
  set(sdl2 "${KORVANTH_${kind}_SDL2}")
  set(freetype "${KORVANTH_${kind}_FREETYPE}")
  set(giflib "${KORVANTH_${kind}_GIFLIB}")

  # SDL2: its own config file (SDL2::SDL2 is an alias of SDL2::SDL2-static).
  set(SDL2_DIR "${sdl2}/lib/cmake/SDL2" CACHE PATH "SDL2 for ${title}" FORCE)
  # giflib: FindGIF takes these as found.
  set(GIF_INCLUDE_DIR "${giflib}/include" CACHE PATH "giflib for ${title}" FORCE)
  set(GIF_LIBRARY "${giflib}/lib/libgif.a" CACHE FILEPATH "giflib for ${title}" FORCE)
  # FreeType through pkg-config: FindPkgConfig adds <prefix>/lib/pkgconfig of
  # each CMAKE_PREFIX_PATH entry to PKG_CONFIG_PATH.
  set(CMAKE_PREFIX_PATH "${freetype};${sdl2};${giflib}" CACHE STRING "${title} libraries" FORCE)
  # The toolchain file searches libraries and headers only under its find
  # roots (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY/INCLUDE/PACKAGE = ONLY) and
  # re-roots every other path below them. With the cache folder as a root
  # too, paths inside it are searched as they are (pkg_check_modules looks
  # up libfreetype.a in the -L folder freetype2.pc names); the toolchain's
  # own roots come after it.
  set(CMAKE_FIND_ROOT_PATH "${cache}" CACHE STRING "Find roots before the toolchain's own" FORCE)
endfunction()
