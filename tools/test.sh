#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit,
# golden-image and replay tests, the real-window tests under Xvfb, the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer with the
# soak replay, a bounded fuzzing run, and the package checks.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

bash tools/install-deps.sh

# A virtual display for the window tests, unless one is there already.
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :97 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY=:97
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

echo "== build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"

echo "== tests"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVANTH_SANITIZE=ON -DKORVANTH_BENCH=OFF -DKORVANTH_SDL=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

for extra in tools/test-*.sh; do
  [ -e "$extra" ] || continue
  echo "== $extra"
  bash "$extra" "$root/build"
done
