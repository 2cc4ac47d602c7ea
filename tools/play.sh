#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKORVANTH_TESTS=OFF -DKORVANTH_BENCH=OFF >/dev/null
cmake --build build --target korvanth -j"$(nproc)"
exec ./build/game/korvanth
