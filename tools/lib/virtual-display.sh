# shellcheck shell=bash
# Sourced by tools/test.sh and the tools/test-*.sh scripts that open
# windows: an Xvfb of the run's own, whatever DISPLAY says, so that no test
# window and no synthetic key ever lands on a desktop. The display number
# is the first from KORVANTH_TEST_DISPLAY_FIRST (100 unless set; a
# desktop's are the low ones) that no X server holds: neither its lock file
# nor its socket is there, and the Xvfb started on it answers.
#
#   start_virtual_display    starts it and exports DISPLAY; fails with one
#                            line when no display came up
#   stop_virtual_display     ends it (call it from the script's EXIT trap)
virtual_display_pid=""
virtual_display_log=""

start_virtual_display() {
  local first=${KORVANTH_TEST_DISPLAY_FIRST:-100} n deadline
  virtual_display_log=$(mktemp)
  for n in $(seq "$first" $((first + 99))); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >"$virtual_display_log" 2>&1 &
    virtual_display_pid=$!
    deadline=$((SECONDS + 10))
    while kill -0 "$virtual_display_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        export DISPLAY=":$n"
        # Nor a Wayland desktop, which SDL would take when asked.
        unset WAYLAND_DISPLAY SDL_VIDEODRIVER
        return 0
      fi
      sleep 0.1
    done
    # Taken meanwhile by another server, or too slow: the next number.
    kill "$virtual_display_pid" 2>/dev/null
    wait "$virtual_display_pid" 2>/dev/null
    virtual_display_pid=""
  done
  echo "no virtual display: Xvfb came up on none of :$first to :$((first + 99)) ($(tail -n1 "$virtual_display_log"))" >&2
  return 1
}

stop_virtual_display() {
  if [ -n "$virtual_display_pid" ]; then
    kill "$virtual_display_pid" 2>/dev/null || true
    wait "$virtual_display_pid" 2>/dev/null || true
    virtual_display_pid=""
  fi
  [ -z "$virtual_display_log" ] || rm -f "$virtual_display_log"
  virtual_display_log=""
}
