# Sourced by run_e2e.sh. What other programs and an unlucky desktop do to the
# window, each case as it was first seen to go wrong: made far larger than
# the renderer can take, full screen toggled in a flood of F11 presses,
# destroyed by another program, and the game's terminal closed (SIGHUP).
start_display
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
w=unknown h=unknown  # the window's last size seen
geometry() { xwininfo -id "$game_window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }
# The window's size against the screen's, while the game runs:
# within (no larger), full (the screen's own) or window (narrower).
window_is() {
  kill -0 "$game_pid" 2>/dev/null || return 1
  read -r w h < <(geometry)
  case $1 in
    within) [ "$w" -le "$screen_w" ] && [ "$h" -le "$screen_h" ] ;;
    full) [ "$w" -eq "$screen_w" ] && [ "$h" -eq "$screen_h" ] ;;
    window) [ "$w" -lt "$screen_w" ] ;;
  esac
}

start_game environment
see intro environment-intro 8 || fail "environment: the intro is not on screen: $seen"
find_game_window || fail "environment: the window is gone"

# 1. Resized to 32767 x 32767 by another program: set back to the screen.
xdotool windowsize "$game_window" 32767 32767
wait_until 5 window_is within || {
  kill -0 "$game_pid" 2>/dev/null || fail "huge window: the game ended"
  fail "huge window: still $w x $h after 5 s"
}
see intro environment-resized 5 || fail "huge window: the intro is not drawn again: $seen"
say "huge window: set back to $w x $h, the game draws on"

# 2. Fifty presses of F11 as fast as they come: an even number, so the game
#    ends in full screen, and it takes them without freezing (one toggle per
#    frame at most); one more press leaves a window.
xdotool windowfocus "$game_window"
xdotool key --delay 5 $(printf 'F11 %.0s' $(seq 50))
# Full screen and staying so for half a second: every press taken (they
# toggle one a frame at most, so a flood still being taken flickers).
wait_until 10 --steady 5 window_is full || {
  kill -0 "$game_pid" 2>/dev/null || fail "F11 flood: the game ended"
  fail "F11 flood: $w x $h after 50 presses, not full screen"
}
xdotool key F11
wait_until 5 window_is window || fail "F11 flood: still $w x $h after the 51st press, not a window"
xdotool key F11
see intro environment-toggled 5 || fail "F11 flood: the intro is not drawn: $seen"
say "F11 flood: full screen after 50 presses, a window after 51"

# 3. Destroyed by another program: a close request, nothing printed.
xdotool windowclose "$game_window"
expect_clean_end "destroyed window" environment

# 4. SIGHUP in the battle: as SIGTERM.
start_battle hangup
kill -HUP "$game_pid"
expect_clean_end "SIGHUP" hangup
