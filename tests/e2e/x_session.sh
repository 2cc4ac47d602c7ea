# Sourced by run_e2e.sh: an X display, the game under test on it, and
# screenshots looked at by korvanth-screen-probe. Expects $korvanth, $probe,
# $out (screenshots) and $work (scratch) to be set; $game_window_seconds, if
# set, is how long a game's window may take to show (15 s).

game_pid=""
game_window=""
game_status=""
xvfb_pid=""
# Microseconds on bash's own clock, for the log and the deadlines.
now_us() { echo "${EPOCHREALTIME/./}"; }
started_at=$(now_us)

elapsed() {
  local ds=$((($(now_us) - started_at) / 100000))
  printf '%3d.%ds' $((ds / 10)) $((ds % 10))
}
say() { echo "[$(elapsed)] $*"; }

fail() {
  echo "[$(elapsed)] FAIL: $*" >&2
  for f in "$work"/*.err; do [ -s "$f" ] && { echo "--- $(basename "$f")" >&2; head -20 "$f" >&2; }; done
  echo "screenshots: $out" >&2
  exit 1
}

# Uses $DISPLAY when set, else starts a private Xvfb on a free display number,
# its screen $screen_size large (1920x1080 unless set).
start_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  Xvfb -displayfd 3 -screen 0 "${screen_size:-1920x1080}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
  say "started Xvfb on $DISPLAY"
}

# A private Xvfb with a screen of another size (WIDTHxHEIGHT), in place of
# the one before.
start_display_sized() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  fi
  unset DISPLAY
  : >"$work/display"
  screen_size=$1
  start_display
}

mounted=""  # a file system a scenario mounted, to unmount at the end

stop_all() {
  [ -n "$game_pid" ] && { kill -KILL "$game_pid" && wait "$game_pid"; } 2>/dev/null
  [ -n "$mounted" ] && umount "$mounted"
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "${spare_pid:-}" ] && kill "$spare_pid" 2>/dev/null && wait "$spare_pid" 2>/dev/null
  return 0
}

# The game's window as it is now. SDL may replace the first window it maps
# with another as it sets up its renderer, so look it up when it is needed.
find_game_window() {
  game_window=$(xdotool search --all --onlyvisible --pid "$game_pid" --name '^Korvanth$' 2>/dev/null | tail -n1)
  [ -n "$game_window" ]
}

# Starts the game (output in $work/NAME.out and .err; any further arguments
# are the game's) and waits for its window.
start_game() {
  local seconds=${game_window_seconds:-15}
  "$korvanth" "${@:2}" >"$work/$1.out" 2>"$work/$1.err" &
  game_pid=$!
  for _ in $(seq $((seconds * 10))); do
    find_game_window && break
    kill -0 "$game_pid" 2>/dev/null || fail "$1: the game ended before showing its window"
    sleep 0.1
  done
  [ -n "$game_window" ] || fail "$1: no Korvanth window within $seconds s"
  say "$1: window $game_window is up"
}

# Starts the game as start_game does, clicks through the intro into the
# battle and gives the window the keyboard.
start_battle() {
  start_game "$@"
  see intro "$1-intro" 8 || fail "$1: the intro is not on screen: $seen"
  local w h
  read -r w h < <(xdotool getdisplaygeometry)
  xdotool mousemove $((w / 2)) $((h / 2)) click 1
  see status-panel "$1-battle" 5 || fail "$1: no battle after the click: $seen"
  find_game_window || fail "$1: the window is gone"
  xdotool windowfocus "$game_window"
}

# Waits up to $1 seconds for the game to end; its status in $game_status.
wait_game_end() {
  for _ in $(seq $(($1 * 20))); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    game_status=timeout
    return 1
  fi
  game_status=0
  wait "$game_pid" || game_status=$?
  game_pid=""
  return 0
}

# The game ended with status 0 within 5 s and printed nothing on stderr.
expect_clean_end() {
  wait_game_end 5 || fail "$1: the game is still running 5 s later"
  [ "$game_status" -eq 0 ] || fail "$1: exit status $game_status, not 0"
  [ -s "$work/$2.err" ] && fail "$1: the game printed on stderr"
  say "$1: exit status 0"
}

# Runs COMMAND every 0.1 s until it succeeds STEADY times in a row (1 when
# not given), for up to SECONDS: a wait for a condition, with a deadline.
#   wait_until SECONDS [--steady N] COMMAND [ARGS...]
wait_until() {
  local deadline=$(($(now_us) + $1 * 1000000)) steady=1 run=0
  shift
  if [ "$1" = --steady ]; then
    steady=$2
    shift 2
  fi
  while :; do
    if "$@"; then
      run=$((run + 1))
      [ "$run" -ge "$steady" ] && return 0
    else
      run=0
    fi
    [ "$(now_us)" -gt "$deadline" ] && return 1
    sleep 0.1
  done
}

shoot() { import -silent -window root "$out/$1.png" 2>/dev/null; }

# Takes screenshot NAME until the probe sees SIGHT on it, for up to SECONDS;
# the probe's findings are left in $seen (first line) and $place (second).
see() {
  local sight=$1 name=$2 seconds=$3 deadline report
  deadline=$(($(now_us) + seconds * 1000000))
  while :; do
    shoot "$name"
    if report=$("$probe" "$sight" "$out/$name.png"); then
      seen=$(head -n1 <<<"$report")
      place=$(sed -n 2p <<<"$report")
      say "$name: $seen"
      return 0
    fi
    if [ "$(now_us)" -gt "$deadline" ]; then
      seen=$(head -n1 <<<"$report")
      return 1
    fi
    sleep 0.1
  done
}
