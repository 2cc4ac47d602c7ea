# Sourced by run_e2e.sh. A close request from the desktop ends the game as
# "Abort Mission" does, with status 0: a window close in the intro (the
# window manager's WM_DELETE_WINDOW, sent by hand since Xvfb has no window
# manager) and SIGTERM in the battle.
start_display

start_game close-intro
see intro close-intro 8 || fail "close-intro: the intro is not on screen: $seen"
find_game_window || fail "close-intro: the window is gone"
"$close_request" "$game_window" || fail "close-intro: the close request could not be sent"
expect_clean_end "close-intro: window close" close-intro

start_game close-battle
see intro close-battle-intro 8 || fail "close-battle: the intro is not on screen: $seen"
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
xdotool mousemove $((screen_w / 2)) $((screen_h / 2)) click 1
see status-panel close-battle 5 || fail "close-battle: the battle is not on screen: $seen"
kill -TERM "$game_pid"
expect_clean_end "close-battle: SIGTERM" close-battle
