# Sourced by run_e2e.sh. Games recorded as they are played: the recording
# run headless by korvanth-replay must end on exactly the line the game wrote
# as its final state. One game as a player plays it, ended by "Abort
# Mission"; one ended by SIGTERM in the middle of a burst of fire; then
# --play shows the first and ends by itself.
start_display

# The last line korvanth-replay prints for recording $1 is the line in $1.final.json.
expect_replayed_exactly() {
  local what=$1 recording=$2 last
  [ -s "$recording.final.json" ] || fail "$what: no $recording.final.json"
  last=$("$replay" "$recording" | tail -n1) || fail "$what: korvanth-replay failed on the recording"
  [ "$last" = "$(cat "$recording.final.json")" ] ||
    fail "$what: the replay ends on ${last:0:160}... but the game ended on $(head -c 160 "$recording.final.json")..."
  say "$what: the replay ends exactly where the game did ($(grep -c . "$recording") lines recorded)"
}

# The value of a battle variable in the state of recording $1 at its input
# line $2 (a dump put after that line).
battle_variable_at() {
  head -n "$2" "$1" >"$work/upto.replay"
  echo dump >>"$work/upto.replay"
  "$replay" "$work/upto.replay" | tail -n1 | grep -o "\"$3\":-\?[0-9]*" | head -n1 | cut -d: -f2
}

# 1. A whole game: moves, bursts of fire, hyperspace on and off, a hit taken,
#    the pause and its end, then "Abort Mission".
recording=$work/game.replay
start_battle record-game --record "$recording"
# One step right puts the ship under an enemy's line of fire: a hit comes
# within a second. Fire, move and fire again meanwhile.
xdotool key --delay 70 Right space space space Left Right
xdotool key --repeat 15 --delay 40 space
sleep 1
xdotool key Return
sleep 0.6
xdotool key Return
xdotool key --delay 60 Up Up space space
xdotool key Escape
see abort-button record-pause 3 || fail "record: no pause frame after Escape: $seen"
xdotool key Escape
sleep 0.3
xdotool key Escape
see abort-button record-pause-again 3 || fail "record: no pause frame after the second pause: $seen"
read -r button_x button_y <<<"$place"
xdotool mousemove "$button_x" "$button_y" click 1
expect_clean_end "record: Abort Mission" record-game
grep -q '^click cmdExit$' "$recording" || fail "record: the recording has no click on Abort Mission"
expect_replayed_exactly "record: Abort Mission" "$recording"
hit_line=$(grep -n '^key 27$' "$recording" | head -n1 | cut -d: -f1)
flash=$(battle_variable_at "$recording" "$hit_line" ShieldFlash)
[ -n "$flash" ] && [ "$flash" -ne 0 ] || fail "record: the ship took no hit before the pause (ShieldFlash ${flash:-?})"
say "record: the ship's shield was hit (ShieldFlash $flash at the pause)"

# 2. SIGTERM while a burst of fire is under way.
burst_recording=$work/burst.replay
start_battle record-burst --record "$burst_recording"
xdotool key --repeat 200 --delay 20 space &
burst=$!
sleep 1.2
kill -TERM "$game_pid"
expect_clean_end "burst: SIGTERM" record-burst
{ kill "$burst" && wait "$burst"; } 2>/dev/null
[ "$(tail -n1 "$burst_recording")" = dump ] || fail "burst: the recording does not end on a dump"
expect_replayed_exactly "burst: SIGTERM" "$burst_recording"

# 3. The first game shown again: it plays by itself and ends with status 0.
start_game watch --play "$recording"
see status-panel watch 10 || fail "watch: the recorded battle is not shown: $seen"
wait_game_end 30 || fail "watch: still showing 30 s later"
[ "$game_status" -eq 0 ] || fail "watch: exit status $game_status, not 0"
say "watch: the recording was shown to its end"
