#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit,
# golden-image and replay tests, the real-window tests under Xvfb, the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer with the
# soak replay, a bounded fuzzing run, and the package checks.
#
# build/ is configured with the tests and benchmarks on each time, whatever
# it held before (tools/play.sh's build/ has them off), and a suite that
# finds no test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
# shellcheck source=lib/test-build.sh
source tools/lib/test-build.sh
# shellcheck source=lib/virtual-display.sh
source tools/lib/virtual-display.sh

bash tools/install-deps.sh --tests

# Every window of the tests, the extra scripts' included, opens on a virtual
# display of this run's own, never on the desktop DISPLAY may name.
trap stop_virtual_display EXIT
start_virtual_display
echo "== a virtual display of its own: $DISPLAY"

echo "== build"
configure_test_build build
cmake --build build -j"$jobs"

counts=()
# run_suite <name> <build dir>: ctest on the folder; keeps its closing count.
run_suite() {
  local log
  log=$(mktemp)
  ctest --test-dir "$2" --output-on-failure --no-tests=error -j"$jobs" | tee "$log"
  local total skipped
  total=$(grep -Eo 'tests failed out of [0-9]+' "$log" | grep -Eo '[0-9]+$')
  skipped=$(grep -c '(Skipped)$' "$log" || true)
  if [ "$skipped" -gt 0 ]; then
    counts+=("$1: $total tests, $((total - skipped)) passed, $skipped skipped (named above)")
  else
    counts+=("$1: $total tests, all passed")
  fi
  rm -f "$log"
}

echo "== tests"
run_suite "tests" build

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVANTH_SANITIZE=ON -DKORVANTH_TESTS=ON \
  -DKORVANTH_BENCH=OFF -DKORVANTH_SDL=OFF -DKORVANTH_FUZZ=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "tests under the sanitizers" build-asan

for extra in tools/test-*.sh; do
  [ -e "$extra" ] || continue
  echo "== $extra"
  bash "$extra" "$root/build"
  counts+=("$extra: passed")
done

echo "== every test passed"
printf '  %s\n' "${counts[@]}"
