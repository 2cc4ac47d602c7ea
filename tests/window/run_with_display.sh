#!/bin/bash
# Runs a program on an X display: $DISPLAY when set, else a private Xvfb
# (1920 x 1080) for the length of the run. Its exit status is the program's.
#   run_with_display.sh PROGRAM [ARGS...]
set -u
if [ -z "${DISPLAY:-}" ]; then
  work=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "run_with_display.sh: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
fi
"$@"
