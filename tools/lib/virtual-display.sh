# Sourced by tools/test.sh and the tools/test-*.sh scripts that open
# windows: an Xvfb of the run's own, whatever DISPLAY says, so that no test
# window and no synthetic key ever lands on a desktop. Xvfb picks a display
# number no other X server holds (-displayfd), and the display is checked to
# answer before DISPLAY names it.
#
#   start_virtual_display    starts it and exports DISPLAY; fails with one
#                            line when it does not come up within 10 s
#   stop_virtual_display     ends it (call it from the script's EXIT trap)
virtual_display_pid=""
virtual_display_dir=""

start_virtual_display() {
  virtual_display_dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp \
    3>"$virtual_display_dir/display" 2>"$virtual_display_dir/xvfb.log" &
  virtual_display_pid=$!
  local deadline=$((SECONDS + 10)) number=""
  while [ $SECONDS -lt $deadline ]; do
    number=$(head -n1 "$virtual_display_dir/display" 2>/dev/null || true)
    [ -n "$number" ] && break
    kill -0 "$virtual_display_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$number" ]; then
    echo "Xvfb did not start: $(tail -n1 "$virtual_display_dir/xvfb.log")" >&2
    return 1
  fi
  while ! xdpyinfo -display ":$number" >/dev/null 2>&1; do
    if [ $SECONDS -ge $deadline ]; then
      echo "Xvfb on :$number does not answer" >&2
      return 1
    fi
    sleep 0.1
  done
  export DISPLAY=":$number"
  # Nor a Wayland desktop, which SDL would take when asked.
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

stop_virtual_display() {
  if [ -n "$virtual_display_pid" ]; then
    kill "$virtual_display_pid" 2>/dev/null || true
    wait "$virtual_display_pid" 2>/dev/null || true
    virtual_display_pid=""
  fi
  [ -z "$virtual_display_dir" ] || rm -rf "$virtual_display_dir"
  virtual_display_dir=""
}
