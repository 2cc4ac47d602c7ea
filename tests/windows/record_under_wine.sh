#!/usr/bin/env bash
# korvanth.exe --record under wine: what it does to the files around a
# recording is what it does on Linux (tests/e2e/scenario_record_faults.sh and
# the recorder's unit tests), through the Windows calls. Every folder has a
# space and letters outside ASCII in its name.
#   1. A name that is taken is refused without --force, and a folder with or
#      without it, with the native game's message and status (2); the file
#      stays as it was. So are the names Windows keeps for its devices (NUL,
#      COM1), which would write to the device.
#   2. With --force the old file stays until the recording has its first
#      line: a game that cannot open its window leaves it, and nothing
#      beside it; one that plays replaces it with the new recording, which
#      replays under the native tool to its final state.
#      When the session ends (logging off), the game ends without its final
#      dump, and the recording holds every key up to then; the next game on
#      that name clears away what it left, and a second game on a name in
#      use is refused.
#   3. A full disk (a small tmpfs; skipped where none can be mounted): full
#      from the start, the old recording stays; filling up mid-game, the
#      recording ends on a whole line and replays. Status 1 both times.
#
#   record_under_wine.sh KORVANTH.EXE --tools DIR --replay KORVANTH-REPLAY
#                        --game KORVANTH [--out DIR]
#
# Expects WINEPREFIX and LC_ALL=C.UTF-8, as tools/test-windows.sh sets them.
# Uses $DISPLAY when set, else starts a private Xvfb (1920 x 1080).
set -u
here=$(cd "$(dirname "$0")" && pwd)

[ $# -ge 1 ] || { echo "usage: record_under_wine.sh KORVANTH.EXE --tools DIR --replay KORVANTH-REPLAY --game KORVANTH [--out DIR]" >&2; exit 2; }
exe=$(realpath "$1")
shift
tools="" replay="" native_game="" out=""
while [ $# -gt 0 ]; do
  case $1 in
    --tools) tools=$2; shift 2 ;;
    --replay) replay=$2; shift 2 ;;
    --game) native_game=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "record_under_wine.sh: unknown option: $1" >&2; exit 2 ;;
  esac
done
probe=$tools/korvanth-screen-probe
close_request=$tools/korvanth-close-request
for tool in "$probe" "$close_request" "$replay" "$native_game"; do
  [ -x "$tool" ] || { echo "record_under_wine.sh: $tool is not built" >&2; exit 2; }
done
[ -n "$out" ] || out=$tools/windows-record-screens
mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT

# shellcheck source=wine_session.sh
source "$here/wine_session.sh"

# Runs the game to its end with no window wanted (it fails first); its
# status in $status, its message in $work/NAME.err.
run_game() {  # NAME ARGUMENTS...
  status=0
  timeout 60 "$korvanth" "${@:2}" >"$work/$1.out" 2>"$work/$1.err" || status=$?
  [ "$status" -ne 124 ] || fail "$1: still running after 60 s"
}

files_in() { (cd "$1" && ls -A | tr '\n' ' '); }

start_display

# Runs the native game too on the same arguments, and fails unless the
# Windows one said the same (its stderr) and ended with the same status.
same_as_native() {  # NAME ARGUMENTS...
  run_game "$@"
  local native_status=0
  timeout 60 "$native_game" "${@:2}" >"$work/$1.native.out" 2>"$work/$1.native.err" || native_status=$?
  cmp -s "$work/$1.err" "$work/$1.native.err" ||
    fail "$1: korvanth.exe says $(cat "$work/$1.err"), korvanth says $(cat "$work/$1.native.err")"
  [ "$status" -eq "$native_status" ] || fail "$1: exit status $status, natively $native_status"
}

# 1. Names that are never taken.
dir="$work/Spiele für Jürgen"
mkdir -p "$dir/a folder"
printf 'keep me\n' >"$dir/old partie ä.replay"
before=$(files_in "$dir")
same_as_native taken --record "$dir/old partie ä.replay"
[ "$status" -eq 2 ] || fail "taken: exit status $status, not 2"
grep -q ": exists (--force replaces it)$" "$work/taken.err" || fail "taken: stderr says $(cat "$work/taken.err")"
for force in "" --force; do
  same_as_native folder --record "$dir/a folder" $force
  [ "$status" -eq 2 ] || fail "folder: exit status $status, not 2"
  grep -q ": is a directory (--record writes" "$work/folder.err" || fail "folder: stderr says $(cat "$work/folder.err")"
done
say "a taken name and a folder: refused with the native game's words: $(cat "$work/taken.err")"
mkdir -p "$work/devices"
for name in NUL "$work/devices/com1.replay" "$work/devices/Aux .txt"; do
  for force in "" --force; do
    run_game device --record "$name" $force
    [ "$status" -eq 2 ] || fail "device: $name $force: exit status $status, not 2"
    [ "$(cat "$work/device.err")" = "korvanth: $name: is a device (--record writes a new file or replaces a regular one)" ] ||
      fail "device: $name $force: stderr says $(cat "$work/device.err")"
  done
done
[ -z "$(files_in "$work/devices")" ] || fail "device: the folder holds $(files_in "$work/devices")"
[ "$(files_in "$dir")" = "$before" ] || fail "refusals: the folder holds $(files_in "$dir")"
[ "$(cat "$dir/old partie ä.replay")" = "keep me" ] || fail "refusals: the old file changed"
say "device names refused with and without --force: NUL, com1.replay, 'Aux .txt'; nothing written"

# 2a. --force, and no window can open: the old file stays, nothing beside it.
SDL_VIDEODRIVER=none run_game no-window --record "$dir/old partie ä.replay" --force
[ "$status" -eq 1 ] || fail "no window: exit status $status, not 1 ($(cat "$work/no-window.err"))"
[ "$(files_in "$dir")" = "$before" ] || fail "no window: the folder holds $(files_in "$dir")"
[ "$(cat "$dir/old partie ä.replay")" = "keep me" ] || fail "no window: the old file changed"
say "no window: status 1, the old file as it was"

# 2b. --force, and a game: until the window is up the file is the old one or
#     already the new one with its first line, never anything between.
recording="$dir/old partie ä.replay"
"$korvanth" --record "$recording" --force >"$work/forced.out" 2>"$work/forced.err" &
game_pid=$!
game_window=""
looks=0
for _ in $(seq 600); do
  content=$(cat "$recording")
  [ "$content" = "keep me" ] || [[ $content == "display 960 540"* ]] ||
    fail "forced: the file held ${content:0:80} while the game started"
  looks=$((looks + 1))
  find_game_window && break
  kill -0 "$game_pid" 2>/dev/null || fail "forced: the game ended before showing its window"
  sleep 0.1
done
[ -n "$game_window" ] || fail "forced: no Korvanth window within 60 s"
see intro forced 20 || fail "forced: the intro is not on screen: $seen"
[ "$(head -n1 "$recording")" = "display 960 540" ] || fail "forced: the recording starts with $(head -n1 "$recording")"
"$close_request" "$game_window" || fail "forced: the close request could not be sent"
expect_clean_end "forced: window close" forced
[ "$(files_in "$dir")" = "a folder old partie ä.replay old partie ä.replay.final.json " ] ||
  fail "forced: the folder holds $(files_in "$dir")"
last=$("$replay" "$recording" | tail -n1) || fail "forced: korvanth-replay failed on the recording"
[ "$last" = "$(cat "$recording.final.json")" ] || fail "forced: the replay does not end on the final state"
say "forced: the old file stayed until the first line ($looks looks); the recording replays to its final state"

# 2c. The session ending (logging off, shutting down: wineboot -e) ends the
#     game with no chance to write its final dump; every key up to then is
#     in the recording, in whole lines, and it replays.
session="$work/Sitzung ß"
mkdir -p "$session"
start_game session --record "$session/game.replay"
for _ in $(seq 100); do [ -s "$session/game.replay" ] && break; sleep 0.1; done
xdotool windowfocus "$game_window" 2>/dev/null
xdotool key --delay 50 space space Right
for _ in $(seq 100); do [ "$(grep -c '^key' "$session/game.replay")" -ge 3 ] && break; sleep 0.1; done
timeout 60 /usr/lib/wine/wine64 wineboot -e || fail "session: wineboot -e failed"
wait_game_end 20 || fail "session: the game still runs after the session ended"
# (The final state's empty temporary file, made at the start, stays until
# the next game on that name clears it away.)
case "$(files_in "$session")" in
  "game.replay game.replay.final.json."*".part ") ;;
  *) fail "session: the folder holds $(files_in "$session")" ;;
esac
[ "$(grep -c '^key' "$session/game.replay")" -ge 3 ] || fail "session: the recording lacks the keys pressed"
[ "$(tail -c1 "$session/game.replay" | od -An -c | tr -d ' ')" = '\n' ] || fail "session: the recording ends within a line"
"$replay" "$session/game.replay" >/dev/null || fail "session: the recording does not replay"
say "session end: the recording keeps its $(grep -c '^key' "$session/game.replay") keys in whole lines, without a final state"

# 2d. The next game on that name removes the temporary file the ended
#     session left (no game holds it: the lock tells); a second game on the
#     name a running game records to is refused at once, with or without
#     --force, with the native game's words.
start_game next --record "$session/game.replay" --force
for force in "" --force; do
  run_game second --record "$session/game.replay" $force
  [ "$status" -eq 2 ] || fail "second game: exit status $status, not 2"
  grep -q "^korvanth: .*game.replay'\?: another running game is recording to it$" "$work/second.err" ||
    fail "second game: stderr says $(cat "$work/second.err")"
done
: >"$work/second.err"
"$close_request" "$game_window" || fail "next: the close request could not be sent"
expect_clean_end "next: window close" next
[ "$(files_in "$session")" = "game.replay game.replay.final.json " ] ||
  fail "next: the folder holds $(files_in "$session")"
[ "$("$replay" "$session/game.replay" | tail -n1)" = "$(cat "$session/game.replay.final.json")" ] ||
  fail "next: the recording does not replay to its final state"
say "the next game cleared the ended session's file away; a second game on its name was refused"

# 3. A full disk, on a tmpfs of 64 KiB.
small=$work/small
mkdir -p "$small"
if ! mount -t tmpfs -o size=64k tmpfs "$small" 2>"$work/mount.log"; then
  say "full disk: skipped: no tmpfs can be mounted here ($(head -n1 "$work/mount.log"))"
  exit 0
fi
mounted=$small
full="$small/vollständig voll"
mkdir -p "$full"
fill() { dd if=/dev/zero of="$small/filler" bs=4k status=none 2>/dev/null; sync; }

# 3a. Full from the start, --force over an old recording.
printf 'display 800 600\ndump\n' >"$full/old.replay"
fill
start_game full-start --record "$full/old.replay" --force
"$close_request" "$game_window" || fail "full-start: the close request could not be sent"
wait_game_end 10 || fail "full-start: the game is still running"
[ "$game_status" -eq 1 ] || fail "full-start: exit status $game_status, not 1"
grep -q '^korvanth: the recording is incomplete: .*No space left on device' "$work/full-start.err" ||
  fail "full-start: stderr says $(cat "$work/full-start.err")"
[ "$(cat "$full/old.replay")" = "$(printf 'display 800 600\ndump')" ] || fail "full-start: the old recording changed"
[ "$(files_in "$full")" = "old.replay " ] || fail "full-start: the folder holds $(files_in "$full")"
say "full disk from the start: status 1, the old recording untouched"

# 3b. Full mid-game: the recording stops on its last whole line.
rm -f "$small/filler" "$full"/*
start_game full-later --record "$full/game.replay"
# (The window shows a moment before the recording has its first line.)
for _ in $(seq 100); do [ -s "$full/game.replay" ] && break; sleep 0.1; done
[ -s "$full/game.replay" ] || fail "full-later: no recording in place 10 s after the window"
fill
xdotool windowfocus "$game_window" 2>/dev/null
# Space in bursts until the recording stops growing: it has met the full disk.
size=-1
for _ in $(seq 30); do
  xdotool key --repeat 200 --delay 4 space
  sleep 0.5
  [ "$(stat -c %s "$full/game.replay")" -eq "$size" ] && break
  size=$(stat -c %s "$full/game.replay")
done
"$close_request" "$game_window" || fail "full-later: the close request could not be sent"
wait_game_end 10 || fail "full-later: the game is still running"
[ "$game_status" -eq 1 ] || fail "full-later: exit status $game_status, not 1"
grep -q "^korvanth: the recording is incomplete: .*game.replay': No space left on device$" "$work/full-later.err" ||
  fail "full-later: stderr says $(cat "$work/full-later.err")"
[ "$(files_in "$full")" = "game.replay " ] || fail "full-later: the folder holds $(files_in "$full")"
[ "$(tail -c1 "$full/game.replay" | od -An -c | tr -d ' ')" = '\n' ] || fail "full-later: the recording ends within a line"
"$replay" "$full/game.replay" >/dev/null || fail "full-later: the recording does not replay"
say "disk filling up: status 1, the recording ($(wc -l <"$full/game.replay") lines) ends on a whole line and replays"
