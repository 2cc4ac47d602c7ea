#!/usr/bin/env bash
# Timers in real time: the window backend runs a 10 ms, a 100 ms and a 500 ms
# timer for 10 s on the display; fails if a count is more than one off or a
# frame was composed before a tick due by then had run.
#   tools/test-timers.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: test-timers.sh BUILD_DIR}
"$build/bench/korvanth-timer-accuracy" 10
