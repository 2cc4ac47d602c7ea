# Initial cache (cmake -C) for the browser build: the static WebAssembly
# libraries that `bash tools/web.sh deps` built (cmake/CrossDeps.cmake).
#
#   emcmake cmake -S . -B build-web -C tools/web/deps.cmake \
#     -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" ...
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/CrossDeps.cmake")
korvanth_cross_deps(WEB korvanth-web WebAssembly web.sh)

# SDL2 is named outright (SDL2_DIR) because emscripten's sysroot, searched
# first, holds a sdl2-config.cmake of its own that links emscripten's SDL2
# port (-sUSE_SDL=2, a download), which the project must never use.
# pkg-config with --env-only (pkgconf) keeps the machine's own .pc files
# (x86-64 libraries) out.
set(PKG_CONFIG_ARGN "--env-only" CACHE STRING "pkg-config reads only PKG_CONFIG_PATH" FORCE)
