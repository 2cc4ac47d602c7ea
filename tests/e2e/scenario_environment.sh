# Sourced by run_e2e.sh. What other programs and an unlucky desktop do to the
# window, each case as it was first seen to go wrong: made far larger than
# the renderer can take, full screen toggled in a flood of F11 presses,
# destroyed by another program, and the game's terminal closed (SIGHUP).
start_display
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
geometry() { xwininfo -id "$game_window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }

start_game environment
see intro environment-intro 8 || fail "environment: the intro is not on screen: $seen"
find_game_window || fail "environment: the window is gone"

# 1. Resized to 32767 x 32767 by another program: set back to the screen.
xdotool windowsize "$game_window" 32767 32767
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "huge window: the game ended"
read -r w h < <(geometry)
[ "$w" -le "$screen_w" ] && [ "$h" -le "$screen_h" ] || fail "huge window: still $w x $h"
see intro environment-resized 5 || fail "huge window: the intro is not drawn again: $seen"
say "huge window: set back to $w x $h, the game draws on"

# 2. Fifty presses of F11 as fast as they come: an even number, so the game
#    ends in full screen, and it takes them without freezing (one toggle per
#    frame at most); one more press leaves a window.
xdotool windowfocus "$game_window"
xdotool key --delay 5 $(printf 'F11 %.0s' $(seq 50))
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "F11 flood: the game ended"
read -r w h < <(geometry)
[ "$w" -eq "$screen_w" ] && [ "$h" -eq "$screen_h" ] || fail "F11 flood: $w x $h after 50 presses, not full screen"
xdotool key F11
sleep 0.5
read -r w h < <(geometry)
[ "$w" -lt "$screen_w" ] || fail "F11 flood: still $w x $h after the 51st press, not a window"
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
