#!/usr/bin/env bash
# korvanth.exe under wine in a real window on a private X display, driven by
# xdotool and judged on screenshots by korvanth-screen-probe, as the native
# window tests do (tests/e2e/x_session.sh). A player's game, recorded to a
# file whose name has spaces and French and Cyrillic letters (no single-byte
# code page holds both): the intro, a click into the battle, a held arrow
# key moving the ship, Space firing, Escape showing the pause, "Abort
# Mission" ending it with status 0. The recording is the text the native
# game writes and replays under the native tool to exactly its final state;
# the game shows it again by itself. F11 and Alt+Enter switch between full
# screen and a window; Alt+F4 and a window close end the game with status 0
# too. Started with no standard streams, as from Explorer, a failure shows
# in a message box.
#
#   play_under_wine.sh KORVANTH.EXE --tools DIR --replay KORVANTH-REPLAY
#                      --replay-exe KORVANTH-REPLAY.EXE [--out DIR]
#
# Expects WINEPREFIX (made by wineboot on the same display) and
# LC_ALL=C.UTF-8, as tools/test-windows.sh sets them. Uses $DISPLAY when
# set, else starts a private Xvfb (1920 x 1080).
set -u
here=$(cd "$(dirname "$0")" && pwd)

[ $# -ge 1 ] || { echo "usage: play_under_wine.sh KORVANTH.EXE --tools DIR --replay KORVANTH-REPLAY --replay-exe EXE [--out DIR]" >&2; exit 2; }
exe=$(realpath "$1")
shift
tools="" replay="" replay_exe="" out=""
while [ $# -gt 0 ]; do
  case $1 in
    --tools) tools=$2; shift 2 ;;
    --replay) replay=$2; shift 2 ;;
    --replay-exe) replay_exe=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "play_under_wine.sh: unknown option: $1" >&2; exit 2 ;;
  esac
done
probe=$tools/korvanth-screen-probe
close_request=$tools/korvanth-close-request
for tool in "$probe" "$close_request" "$replay"; do
  [ -x "$tool" ] || { echo "play_under_wine.sh: $tool is not built" >&2; exit 2; }
done
[ -f "$replay_exe" ] || { echo "play_under_wine.sh: $replay_exe is not built" >&2; exit 2; }
[ -n "$out" ] || out=$tools/windows-screens
mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT

# shellcheck source=wine_session.sh
source "$here/wine_session.sh"

start_display
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
[ "$screen_w $screen_h" = "1920 1080" ] || fail "the display is $screen_w x $screen_h; the checks expect 1920 x 1080"

# 1. A recorded game, played as a player plays it.
recording="$work/Partie jouée/первая партия.replay"
mkdir -p "$(dirname "$recording")"
start_game play --record "$recording"
see intro intro 20 || fail "play: the intro is not on screen: $seen"
xdotool mousemove $((screen_w / 2)) $((screen_h / 2)) click 1
see status-panel battle 10 || fail "play: no status panel after the click: $seen"
see ship battle 3 || fail "play: no ship in the battle: $seen"
read -r ship_x ship_y <<<"$place"
find_game_window || fail "play: the window is gone"
xdotool windowfocus "$game_window"

# Right held for a second and a half: the first press and the X server's
# repeats each step the ship 200 twips (13 1/3 pixels) to the right.
xdotool keydown Right
sleep 1.5
xdotool keyup Right
see ship moved 3 || fail "play: no ship after holding Right: $seen"
read -r x y <<<"$place"
dx=$((x - ship_x)) dy=$((y - ship_y))
[ $dx -ge 53 ] && [ $dy -ge -2 ] && [ $dy -le 2 ] || fail "play: holding Right moved the ship $dx,$dy pixels, not four steps or more to the right"
say "moved: holding Right took the ship $dx pixels to the right"

# Space held: a pair of shots above the ship.
xdotool keydown space
see shots shots 4 || { xdotool keyup space; fail "play: no pair of shots above the ship: $seen"; }
xdotool keyup space

xdotool key Escape
see abort-button pause 5 || fail "play: no Abort Mission button after Escape: $seen"
read -r button_x button_y <<<"$place"
xdotool mousemove "$button_x" "$button_y" click 1
expect_clean_end "play: Abort Mission" play

# The recording: the same text as the native game writes (no CR, no BOM),
# replayed by the native tool to exactly the game's final state, and by the
# Windows one to the same bytes.
[ -s "$recording" ] || fail "record: no recording at $recording"
! grep -q $'\r' "$recording" "$recording.final.json" || fail "record: the recording has CR line ends"
[ "$(head -n1 "$recording")" = "display $((screen_w / 2)) $((screen_h / 2))" ] ||
  fail "record: the recording starts with $(head -n1 "$recording")"
grep -q '^key 39$' "$recording" && grep -q '^key 32$' "$recording" && grep -q '^click cmdExit$' "$recording" ||
  fail "record: the recording lacks Right, Space or the click on Abort Mission"
[ "$(grep -c '^key 39$' "$recording")" -ge 4 ] || fail "record: the held Right key gave fewer than four presses"
last=$("$replay" "$recording" | tail -n1) || fail "record: korvanth-replay failed on the recording"
[ "$last" = "$(cat "$recording.final.json")" ] ||
  fail "record: the replay ends on ${last:0:160}... but the game ended on $(head -c 160 "$recording.final.json")..."
"$replay" "$recording" >"$work/native.out"
/usr/lib/wine/wine64 "$replay_exe" "$recording" >"$work/wine.out" || fail "record: korvanth-replay.exe failed on the recording"
cmp -s "$work/native.out" "$work/wine.out" || fail "record: korvanth-replay.exe prints other lines for the recording"
say "record: $(grep -c . "$recording") lines, replayed exactly to the game's final state"

# 2. The recording shown again by the game from its UTF-8 name: it plays by
#    itself and ends with status 0.
start_game watch --play "$recording"
see status-panel watch 20 || fail "watch: the recorded battle is not shown: $seen"
wait_game_end 60 || fail "watch: still showing 60 s later"
[ "$game_status" -eq 0 ] || fail "watch: exit status $game_status, not 0"
say "watch: the recording was shown to its end"

# The game window's place and size as "X Y W H".
window_geometry() {
  find_game_window || return 1
  xwininfo -id "$game_window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
# Waits up to 5 s for the game window to stand at "X Y W H".
expect_geometry() {
  local geometry=""
  for _ in $(seq 50); do
    geometry=$(window_geometry) && [ "$geometry" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the window stands at ${geometry:-nowhere}, not $1"
}

# 3. F11 makes a window of the logical display enlarged as much as fits
#    (once, 960 x 540, centred on 1920 x 1080, with room around it), and
#    Alt+Enter full screen again. Then the closes a Windows player has:
#    Alt+F4, and the window's close button (a close request from the
#    desktop).
start_game alt-f4
see intro alt-f4 20 || fail "alt-f4: the intro is not on screen: $seen"
find_game_window || fail "alt-f4: the window is gone"
xdotool windowfocus "$game_window"
xdotool key F11
expect_geometry "480 270 960 540" "F11"
say "F11: a window of 960 x 540 in the middle of the screen"
xdotool key alt+Return
expect_geometry "0 0 1920 1080" "Alt+Enter"
see intro full-screen-again 5 || fail "Alt+Enter: the intro is not on the whole screen again: $seen"
find_game_window || fail "alt-f4: the window is gone"
xdotool windowfocus "$game_window"
xdotool key alt+F4
expect_clean_end "alt-f4: Alt+F4" alt-f4

start_game close
see intro close 20 || fail "close: the intro is not on screen: $seen"
find_game_window || fail "close: the window is gone"
"$close_request" "$game_window" || fail "close: the close request could not be sent"
expect_clean_end "close: window close" close

# 4. Started as Explorer starts it, with no standard streams: the failure's
#    line shows in a message box titled after the program, and the status
#    stays that of the failure.
launcher=$work/start_without_console.exe
x86_64-w64-mingw32-g++-posix -std=c++20 -Wall -Wextra -municode -static -o "$launcher" \
  "$here/start_without_console.cpp" || fail "no-console: the launcher does not build"
windows_path() { echo "Z:${1//\//\\}"; }
/usr/lib/wine/wine64 "$launcher" "$(windows_path "$exe")" --record "$(windows_path "$work/nowhere ø/game.replay")" &
launcher_pid=$!
box=""
for _ in $(seq 200); do
  box=$(xdotool search --all --onlyvisible --name '^korvanth$' 2>/dev/null | tail -n1)
  [ -n "$box" ] && break
  kill -0 "$launcher_pid" 2>/dev/null || break
  sleep 0.1
done
shoot no-console
[ -n "$box" ] || fail "no-console: no message box titled korvanth within 20 s"
xdotool windowfocus "$box" key Return
for _ in $(seq 100); do kill -0 "$launcher_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$launcher_pid" 2>/dev/null && { kill -KILL "$launcher_pid"; fail "no-console: Enter did not close the message box"; }
launcher_status=0
wait "$launcher_pid" || launcher_status=$?
[ "$launcher_status" -eq 2 ] || fail "no-console: exit status $launcher_status, not 2"
say "no-console: the failure was shown in a message box; exit status 2"
