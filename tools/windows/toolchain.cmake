# CMake toolchain file for 64-bit Windows with Debian's MinGW-w64 cross
# compilers (packages g++-mingw-w64-x86-64-posix, binutils-mingw-w64-x86-64,
# mingw-w64-tools). Used for the libraries tools/windows.sh builds and for
# the game itself:
#
#   cmake -S . -B build-windows --toolchain tools/windows/toolchain.cmake -C tools/windows/deps.cmake
#
# The posix flavour of the compilers: std::thread and std::mutex come from
# winpthreads (the win32 flavour of GCC 12 has neither).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(PKG_CONFIG_EXECUTABLE ${_mingw}-pkg-config CACHE FILEPATH "pkg-config for Windows libraries")

# Libraries and headers for Windows only: the MinGW-w64 tree, and whatever
# folders an initial cache adds (tools/windows/deps.cmake adds the libraries'
# cache). Programs run at build time are the machine's own.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program is linked statically, the C and C++ runtimes and winpthreads
# included: it needs no DLL but those every Windows has. No time stamp in the
# headers: the same sources give the same program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
unset(_mingw)
