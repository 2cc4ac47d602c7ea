# Sourced by run_e2e.sh. What can go wrong around a recording: a SIGTERM in
# the first moments of a game, a SIGKILL in the middle of one (and the next
# game on its name, and a second game on a name in use), the display lost
# mid-game, a key held while the game is stopped, and a disk
# that is full from the start or fills up mid-game (on a small tmpfs of our
# own; skipped where mounting one is not allowed).
start_display

# The files of recording folder $1, one a line.
files_in() { (cd "$1" && ls -A); }

# 1. SIGTERM the moment the recording's first file appears (the window not
#    yet open): status 0, and either nothing at all or a whole recording
#    that replays to its final state.
mkdir -p "$work/early"
for run in $(seq 20); do
  rm -f "$work/early"/*
  "$korvanth" --record "$work/early/game.replay" >"$work/early-$run.out" 2>"$work/early-$run.err" &
  game_pid=$!
  for _ in $(seq 20000); do [ -n "$(ls -A "$work/early")" ] && break; done
  kill -TERM "$game_pid"
  wait_game_end 10 || fail "early SIGTERM $run: the game is still running"
  [ "$game_status" -eq 0 ] || fail "early SIGTERM $run: exit status $game_status, not 0 (files: $(files_in "$work/early" | tr '\n' ' '))"
  [ -s "$work/early-$run.err" ] && fail "early SIGTERM $run: the game printed on stderr"
  left=$(files_in "$work/early" | tr '\n' ' ')
  if [ -n "$left" ]; then
    [ "$left" = "game.replay game.replay.final.json " ] || fail "early SIGTERM $run: left $left"
    last=$("$replay" "$work/early/game.replay" | tail -n1) || fail "early SIGTERM $run: the recording does not replay"
    [ "$last" = "$(cat "$work/early/game.replay.final.json")" ] || fail "early SIGTERM $run: the final state differs"
  fi
done
say "early SIGTERM: status 0 twenty times, nothing half made (last: ${left:-no files})"

# 2. SIGKILL mid-game: the recording ends on a whole line and replays; no
#    final state is there to pass for one.
mkdir -p "$work/killed"
start_game killed --record "$work/killed/game.replay"
xdotool windowfocus "$game_window" 2>/dev/null
xdotool key --delay 30 Right Left space space Up
sleep 0.3
killed_pid=$game_pid
kill -KILL "$game_pid"
wait_game_end 5
# (The final state's empty temporary file, made at the start, stays beside
# it until a later game on that name clears it away.)
[ "$(files_in "$work/killed" | tr '\n' ' ')" = "game.replay game.replay.final.json.$killed_pid.part " ] ||
  fail "SIGKILL: the folder holds $(files_in "$work/killed" | tr '\n' ' ')"
"$replay" "$work/killed/game.replay" >/dev/null || fail "SIGKILL: the recording does not replay"
say "SIGKILL: the recording replays, and no final state is left"

# 2b. The next game on that name removes what the killed one left; a second
#     game on a name the running one records to is refused at once, with or
#     without --force, and the first records on.
start_game after-kill --record "$work/killed/game.replay" --force
for force in "" --force; do
  "$korvanth" --record "$work/killed/game.replay" $force >"$work/second.out" 2>"$work/second.err"
  status=$?
  [ "$status" -eq 2 ] || fail "a second game on the name: exit status $status, not 2"
  [ "$(cat "$work/second.err")" = "korvanth: $work/killed/game.replay: another running game is recording to it" ] ||
    fail "a second game on the name: stderr says $(cat "$work/second.err")"
done
: >"$work/second.err"
xdotool windowfocus "$game_window" 2>/dev/null
xdotool key --delay 30 space space
kill -TERM "$game_pid"
wait_game_end 5 || fail "after SIGKILL: the next game is still running"
[ "$game_status" -eq 0 ] || fail "after SIGKILL: the next game ended with $game_status"
[ "$(files_in "$work/killed" | tr '\n' ' ')" = "game.replay game.replay.final.json " ] ||
  fail "after SIGKILL: the next game left $(files_in "$work/killed" | tr '\n' ' ')"
[ "$("$replay" "$work/killed/game.replay" | tail -n1)" = "$(cat "$work/killed/game.replay.final.json")" ] ||
  fail "after SIGKILL: the next game's recording does not replay to its final state"
say "after SIGKILL: the next game cleared the killed one's file away; a second game on its name was refused"

# 2c. The display lost mid-game (its X server killed): the game's own one
#     line and status 1, the recording ended with its final dump, its final
#     state written, nothing else left. On an X server of its own, on
#     display $KORVANTH_E2E_SPARE_DISPLAY when set, else a free one.
mkdir -p "$work/lost"
if [ -n "${KORVANTH_E2E_SPARE_DISPLAY:-}" ]; then
  Xvfb ":$KORVANTH_E2E_SPARE_DISPLAY" -screen 0 1280x720x24 -nolisten tcp 2>"$work/spare-xvfb.log" &
  spare_pid=$!
  echo "$KORVANTH_E2E_SPARE_DISPLAY" >"$work/spare-display"
else
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/spare-display" 2>"$work/spare-xvfb.log" &
  spare_pid=$!
fi
for _ in $(seq 100); do [ -s "$work/spare-display" ] && xdpyinfo -display ":$(head -n1 "$work/spare-display")" >/dev/null 2>&1 && break; sleep 0.1; done
main_display=$DISPLAY
export DISPLAY=":$(head -n1 "$work/spare-display")"
start_game lost --record "$work/lost/game.replay"
xdotool windowfocus "$game_window" 2>/dev/null
xdotool key --delay 30 space Right space
sleep 0.3
kill -KILL "$spare_pid"
wait "$spare_pid" 2>/dev/null
export DISPLAY=$main_display
wait_game_end 10 || fail "display lost: the game is still running"
[ "$game_status" -eq 1 ] || fail "display lost: exit status $game_status, not 1"
[ "$(cat "$work/lost.err")" = "korvanth: the display $(head -n1 "$work/spare-display" | sed 's/^/:/') was lost" ] ||
  fail "display lost: stderr says $(cat "$work/lost.err")"
[ "$(files_in "$work/lost" | tr '\n' ' ')" = "game.replay game.replay.final.json " ] ||
  fail "display lost: the folder holds $(files_in "$work/lost" | tr '\n' ' ')"
[ "$(tail -n1 "$work/lost/game.replay")" = dump ] || fail "display lost: the recording does not end with its dump"
[ "$("$replay" "$work/lost/game.replay" | tail -n1)" = "$(cat "$work/lost/game.replay.final.json")" ] ||
  fail "display lost: the recording does not replay to its final state"
: >"$work/lost.err"
say "display lost: status 1 with the game's own line; the recording ends with its dump and replays to its final state"

# 2d. A key held while the game is stopped (SIGSTOP, then SIGCONT): the
#     X server's repeats that piled up meanwhile reach the game as one
#     repeat, not as a burst of keys at one instant.
mkdir -p "$work/stopped"
start_battle stopped --record "$work/stopped/game.replay"
xdotool keydown space
sleep 0.5
kill -STOP "$game_pid"
sleep 3
kill -CONT "$game_pid"
sleep 0.5
xdotool keyup space
sleep 0.2
kill -TERM "$game_pid"
wait_game_end 5 || fail "stopped: the game is still running"
[ "$game_status" -eq 0 ] || fail "stopped: exit status $game_status, not 0"
# The most keys at one instant: key lines with no wait between them.
most=$(awk '/^key/ { if (++run > most) most = run; next } { run = 0 } END { print most + 0 }' "$work/stopped/game.replay")
[ "$most" -le 2 ] || fail "stopped: $most keys reached the game at one instant after it went on"
say "key held while stopped: at most $most keys at one instant, $(grep -c '^key' "$work/stopped/game.replay") in all"

# 3. A full disk, on a tmpfs of 64 KiB.
small=$work/small
mkdir -p "$small"
if ! mount -t tmpfs -o size=64k tmpfs "$small" 2>"$work/mount.log"; then
  say "full disk: skipped: no tmpfs can be mounted here ($(head -n1 "$work/mount.log"))"
  skipped+=("record-faults: the full disk")
  return 0
fi
mounted=$small
fill() { dd if=/dev/zero of="$small/filler" bs=4k status=none 2>/dev/null; sync; }

# 3a. Full from the start, --force over an old recording: nothing can be
#     recorded, the game says so and ends with 1, and the old recording is
#     as it was, with nothing beside it.
printf 'display 800 600\ndump\n' >"$small/old.replay"
fill
start_game full-start --record "$small/old.replay" --force
kill -TERM "$game_pid"
wait_game_end 5 || fail "full disk: the game is still running"
[ "$game_status" -eq 1 ] || fail "full disk: exit status $game_status, not 1"
grep -q '^korvanth: the recording is incomplete: .*No space left on device$' "$work/full-start.err" ||
  fail "full disk: stderr says $(cat "$work/full-start.err")"
[ "$(cat "$small/old.replay")" = "$(printf 'display 800 600\ndump')" ] || fail "full disk: the old recording changed"
[ "$(files_in "$small" | tr '\n' ' ')" = "filler old.replay " ] || fail "full disk: the folder holds $(files_in "$small" | tr '\n' ' ')"
: >"$work/full-start.err"
say "full disk from the start: status 1, the old recording untouched"

# 3b. Full mid-game: the recording stops on its last whole line and
#     replays; the game says it is incomplete and ends with 1.
rm -f "$small"/*
start_game full-later --record "$small/game.replay"
# (The window shows a moment before the recording has its first line: a
# disk full before then leaves no recording at all.)
for _ in $(seq 100); do [ -s "$small/game.replay" ] && break; sleep 0.05; done
[ -s "$small/game.replay" ] || fail "disk filling up: no recording in place 5 s after the window"
fill
xdotool windowfocus "$game_window" 2>/dev/null
xdotool key --repeat 400 --delay 4 space
kill -TERM "$game_pid"
wait_game_end 5 || fail "disk filling up: the game is still running"
[ "$game_status" -eq 1 ] || fail "disk filling up: exit status $game_status, not 1"
grep -q '^korvanth: the recording is incomplete: .*No space left on device$' "$work/full-later.err" ||
  fail "disk filling up: stderr says $(cat "$work/full-later.err")"
[ "$(tail -c1 "$small/game.replay" | od -An -c | tr -d ' ')" = '\n' ] || fail "disk filling up: the recording ends mid-line"
"$replay" "$small/game.replay" >/dev/null || fail "disk filling up: the recording does not replay"
[ ! -e "$small/game.replay.final.json" ] || fail "disk filling up: a final state for an incomplete recording"
: >"$work/full-later.err"
say "disk filling up: status 1, $(grep -c '^key' "$small/game.replay") keys kept in whole lines, and they replay"
umount "$small" && mounted=""
