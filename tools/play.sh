#!/usr/bin/env bash
# Installs what is missing to build and run the game (nothing of the tests),
# builds the game and the replay tool into build/ (build/game/korvanth,
# build/tools/replay/korvanth-replay) and starts the game. build/ is configured the first
# time only (Release, without the tests and benchmarks); a build/ configured
# before, by tools/test.sh say, is used as it is, so the two never rebuild
# each other's work.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKORVANTH_TESTS=OFF -DKORVANTH_BENCH=OFF >/dev/null
fi
cmake --build build --target korvanth korvanth-replay -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: built ./build/game/korvanth; there is no display here (neither DISPLAY nor WAYLAND_DISPLAY" \
    "is set), so it is not started: run ./build/game/korvanth on a desktop"
  exit 0
fi
exec ./build/game/korvanth
