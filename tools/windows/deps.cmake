# Initial cache (cmake -C) for the Windows build: the static Windows
# libraries that `bash tools/windows.sh deps` built (cmake/CrossDeps.cmake).
# The toolchain's x86_64-w64-mingw32-pkg-config keeps the machine's own .pc
# files out.
#
#   cmake -S . -B build-windows --toolchain tools/windows/toolchain.cmake -C tools/windows/deps.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/CrossDeps.cmake")
korvanth_cross_deps(WINDOWS korvanth-windows Windows windows.sh)
