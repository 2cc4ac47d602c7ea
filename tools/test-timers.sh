#!/usr/bin/env bash
# Timers in real time: the window backend runs a 10 ms, a 100 ms and a 500 ms
# timer for 10 s on a virtual display of its own; fails if a count is more than one off or a
# frame was composed before a tick due by then had run.
#   tools/test-timers.sh BUILD_DIR
#   (configured with the benchmarks on, and the program built, when needed)
set -euo pipefail
build=${1:?usage: test-timers.sh BUILD_DIR}
# shellcheck source=lib/test-build.sh
source "$(dirname "$0")/lib/test-build.sh"
configure_test_build "$build"
cmake --build "$build" -j"$(nproc)" --target korvanth-timer-accuracy >/dev/null
# shellcheck source=lib/virtual-display.sh
source "$(dirname "$0")/lib/virtual-display.sh"
trap stop_virtual_display EXIT
start_virtual_display
"$build/bench/korvanth-timer-accuracy" 10
