#!/bin/bash
# Drives korvanth-window-smoke on an X display: without a display it must say
# so in one line and exit 1; with one it must show its form (checked on a
# screenshot), take a click and keys (the full-screen key F11 not reaching
# the form, a held key repeating), count its timer's ticks, and end with
# status 0 on SIGTERM and on SIGINT. Uses $DISPLAY when set, else starts a
# private Xvfb.
#
#   run_window_smoke.sh path/to/korvanth-window-smoke
# The last screenshot is left as window_smoke.png in the current directory.
set -u
bin=$(realpath "$1")
work=$(mktemp -d)
program=""
xvfb=""

cleanup() {
  [ -n "$program" ] && kill -KILL "$program" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/*.out "$work"/*.err; do [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  exit 1
}

# Waits up to $2 seconds for a line matching $1 in file $3.
wait_for_line() {
  for _ in $(seq $(($2 * 10))); do
    grep -q "$1" "$3" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# --- No display: one clear line on stderr, exit status 1. -------------------
# (XDG_RUNTIME_DIR unset as well: nothing may complain about it on stderr.)
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
  timeout 20 "$bin" >"$work/nodisplay.out" 2>"$work/nodisplay.err"
status=$?
[ "$status" -eq 1 ] || fail "without a display the exit status is $status, not 1"
lines=$(wc -l <"$work/nodisplay.err")
[ "$lines" -eq 1 ] || fail "without a display stderr has $lines lines, not 1"
grep -q "no display available" "$work/nodisplay.err" || fail "without a display: $(cat "$work/nodisplay.err")"

# --- A display. --------------------------------------------------------------
if [ -z "${DISPLAY:-}" ]; then
  # -displayfd picks a free display number, so parallel runs do not collide.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
fi

# Job control gives the program its own process group with SIGINT at its
# default, as a program started from a terminal has.
set -m

start_program() {
  "$bin" >"$work/$1.out" 2>"$work/$1.err" &
  program=$!
  wait_for_line '^display ' 10 "$work/$1.out" || fail "$1: no display line"
  read -r _ W H S X Y < <(grep '^display ' "$work/$1.out")
  wait_for_line '^frame$' 10 "$work/$1.out" || fail "$1: no frame was shown"
}

stop_program() {  # signal name, run name
  kill -"$1" "$program"
  local status=0
  wait "$program" || status=$?
  program=""
  [ "$status" -eq 0 ] || fail "$2: exit status $status after SIG$1"
}

# The colour on screen at logical pixel (x, y) as "r,g,b".
colour_at() {
  local sx=$((X + $1 * S + S / 2)) sy=$((Y + $2 * S + S / 2))
  convert "$work/shot.png" -format \
    "%[fx:round(255*p{$sx,$sy}.r)],%[fx:round(255*p{$sx,$sy}.g)],%[fx:round(255*p{$sx,$sy}.b)]" info:
}

# Screenshots until the form's back colour and its yellow block show.
expect_form_on_screen() {
  local back block
  for _ in $(seq 50); do
    import -window root "$work/shot.png" 2>/dev/null
    back=$(colour_at 20 300)
    block=$(colour_at 140 90)
    [ "$back" = "0,96,160" ] && [ "$block" = "255,200,0" ] && { cp "$work/shot.png" window_smoke.png; return 0; }
    sleep 0.2
  done
  cp "$work/shot.png" window_smoke.png 2>/dev/null
  fail "$1: the form is not on screen (back $back, block $block)"
}

start_program run
expect_form_on_screen "first frame"

# A click on the button, then keys. F11 twice goes to a window and back to
# full screen; the form must not see it. Left is held long enough for the
# server's key repeat to start.
xdotool mousemove $((X + 380 * S)) $((Y + 64 * S)) click 1
xdotool key a
xdotool key F11
sleep 0.5
xdotool key F11
sleep 0.5
xdotool key Return
xdotool keydown Left
sleep 1.5
xdotool keyup Left
sleep 0.5
expect_form_on_screen "after the full-screen round trip"
stop_program TERM run

grep -Eqx "keys 65,13(,37){3,}" "$work/run.out" || fail "keys: $(grep '^keys' "$work/run.out")"
grep -qx "clicks cmdHello" "$work/run.out" || fail "clicks: $(grep '^clicks' "$work/run.out")"
ticks=$(sed -n 's/^ticks //p' "$work/run.out")
[ "${ticks:-0}" -ge 10 ] || fail "only ${ticks:-0} ticks of the 100 ms timer in over two seconds"

start_program interrupted
stop_program INT interrupted

echo "window smoke: display ${W}x${H} at scale $S, $ticks ticks, keys and click delivered, SIGTERM and SIGINT end with 0"
