# Sourced by run_e2e.sh. Another program resizes the window back and forth
# between 32767 x 32767 and 800 x 600 twenty times, as fast as it can, in
# four games: each lives on through it and ends with status 0 and nothing
# on stderr. (The present must never be handed a drawable larger than the
# bound, whatever size the server gives the window meanwhile.)
start_display

for run in $(seq 4); do
  start_game "resize-storm-$run"
  for _ in $(seq 20); do
    xdotool windowsize "$game_window" 32767 32767
    xdotool windowsize "$game_window" 800 600
  done
  sleep 0.5
  kill -0 "$game_pid" 2>/dev/null || { wait_game_end 1; fail "resize storm $run: the game ended, status $game_status"; }
  kill -TERM "$game_pid"
  expect_clean_end "resize storm $run" "resize-storm-$run"
done
