# Sourced by run_e2e.sh. Screens of other shapes and sizes, each on its own
# Xvfb: the game sees 540 lines on the short side (the recording's first
# line says which display), the whole formation, the ship and the status
# panel show on the screen, and "Abort Mission", shown at a scale that is
# not a whole number, is clicked where it shows.
screens_before=${DISPLAY:-}

for screen in "1366x768 960 540" "1440x900 864 540" "1080x1920 540 960"; do
  read -r size want_w want_h <<<"$screen"
  start_display_sized "$size"
  recording=$work/screen-$size.replay
  start_battle "screen-$size" --record "$recording"
  [ "$(head -n1 "$recording")" = "display $want_w $want_h" ] ||
    fail "$size: the recording starts with $(head -n1 "$recording"), not display $want_w $want_h"
  see formation "screen-$size-formation" 5 || fail "$size: not all twelve enemies on screen: $seen"
  see ship "screen-$size-ship" 3 || fail "$size: no ship: $seen"
  xdotool key Escape
  see abort-button "screen-$size-pause" 3 || fail "$size: no pause frame after Escape: $seen"
  read -r button_x button_y <<<"$place"
  xdotool mousemove "$button_x" "$button_y" click 1
  expect_clean_end "$size: Abort Mission" "screen-$size"
  grep -q '^click cmdExit$' "$recording" || fail "$size: the click did not reach Abort Mission"
  say "$size: display $want_w $want_h, the whole battle on screen, Abort Mission clicked"
done

# The scenarios after this one get a display of the usual size.
if [ -n "$screens_before" ]; then
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  export DISPLAY=$screens_before
else
  start_display_sized 1920x1080
fi
