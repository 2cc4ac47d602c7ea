# Sourced by run_e2e.sh. The window destroyed by another program right after
# a few key presses, twenty times in a row, each game started the moment
# the one before it ended: every one ends with status 0 and nothing on
# stderr, and every start finds the display. (SDL wakes its event wait with
# an event sent to the window after each key; the refusal of the last ones
# comes back while SDL closes its connections. And an X server with no
# client left resets itself, refusing whoever comes meanwhile.)
start_display

for run in $(seq 20); do
  start_game "foreign-close-$run"
  xdotool windowfocus "$game_window" 2>/dev/null
  xdotool key --delay 20 Right Left space space Up
  xdotool windowclose "$game_window"
  expect_clean_end "foreign close $run" "foreign-close-$run"
done

# The same refusal made certain: the game started on a display whose server
# comes up only a moment later finds it (a server refuses connections for a
# moment while it resets itself, so the game tries a named display again
# for two seconds).
late=""
for n in $(seq 50 99); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { late=$n; break; }
done
[ -n "$late" ] || fail "late display: no free display number"
saved_display=$DISPLAY
export DISPLAY=":$late"
"$korvanth" >"$work/late-display.out" 2>"$work/late-display.err" &
game_pid=$!
sleep 0.3  # the game's first try finds no server
Xvfb "$DISPLAY" -screen 0 1280x720x24 -nolisten tcp >"$work/late-xvfb.log" 2>&1 &
late_xvfb=$!
for _ in $(seq 150); do
  find_game_window && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$game_window" ] && kill -0 "$game_pid" 2>/dev/null || {
  wait_game_end 1
  kill "$late_xvfb"
  fail "late display: the game ended with status $game_status before its display came up"
}
kill -TERM "$game_pid"
expect_clean_end "late display" late-display
kill "$late_xvfb" && wait "$late_xvfb" 2>/dev/null
export DISPLAY=$saved_display
