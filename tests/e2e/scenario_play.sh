# Sourced by run_e2e.sh. A short game as a player plays it, each step judged
# on a screenshot: the intro, a click into the battle, the ship moved by the
# arrow keys, shots fired, an enemy hit, hyperspace on and off, the pause and
# "Abort Mission", which ends the game with status 0.
start_display
read -r screen_w screen_h < <(xdotool getdisplaygeometry)

start_game play
see intro intro 8 || fail "play: the intro is not on screen: $seen"

xdotool mousemove $((screen_w / 2)) $((screen_h / 2)) click 1
see status-panel battle 5 || fail "play: no status panel after the click: $seen"
see ship battle 2 || fail "play: no ship in the battle: $seen"
read -r ship_x ship_y <<<"$place"
# Keys go to the focused window; with no window manager to give it the focus
# (an earlier program on this display may have left it nowhere), give it here.
find_game_window || fail "play: the window is gone"
xdotool windowfocus "$game_window"

# Three steps right and two up, 200 twips (13 1/3 pixels) each. A hit's
# flash may hide part of the hull on one screenshot: look again.
xdotool key --delay 60 Right Right Right Up Up
moved=""
for _ in $(seq 6); do
  see ship moved 1 || continue
  read -r x y <<<"$place"
  dx=$((x - ship_x)) dy=$((y - ship_y))
  if [ $dx -ge 38 ] && [ $dx -le 42 ] && [ $dy -ge -28 ] && [ $dy -le -25 ]; then moved=yes; break; fi
done
[ -n "$moved" ] || fail "play: the ship is not 40,-27 pixels from where it was (last seen ${dx:-?},${dy:-?}): $seen"
say "moved: the ship went $dx,$dy pixels"

# Space fires a pair from the ship's nose corners. A pair crosses the screen
# in a quarter of a second, so keep firing while looking.
fire() {  # every $1 ms, until stop_firing
  xdotool key --repeat 1000 --delay "$1" space &
  trigger=$!
}
stop_firing() { { kill "$trigger" && wait "$trigger"; } 2>/dev/null; }
fire 50
see shots shots 4 || fail "play: no pair of shots above the ship: $seen"
stop_firing

# Keep firing until a hit shows. Slowly: the enemy's shield ring flashes half
# a second after each of its first three hits, so at one shot a second it
# shows for two and a half seconds without a break. The quick burst above may
# already have destroyed the enemy in this column, so the ship also steps one
# column to the left every other second, bringing the next enemy over it.
sweep() {
  (
    for i in $(seq 30); do
      xdotool key space
      sleep 1
      [ $((i % 2)) -eq 0 ] && xdotool key Left
    done
  ) &
  trigger=$!
}
sweep
see enemy-hit fight 15 || fail "play: firing at the formation for 15 s hit nothing: $seen"
stop_firing

xdotool key Return
see hyperspace hyperspace 3 || fail "play: no hyperspace after Enter: $seen"
xdotool key Return
see white-dots hyperspace-off 3 || fail "play: no white dots after Enter again: $seen"

xdotool key Escape
see abort-button pause 3 || fail "play: no Abort Mission button after Escape: $seen"
read -r button_x button_y <<<"$place"
xdotool mousemove "$button_x" "$button_y" click 1
expect_clean_end "play: Abort Mission" play
