#!/usr/bin/env bash
# The real korvanth program end to end, in a real window on an X display,
# driven by xdotool and judged on screenshots by korvanth-screen-probe.
#
#   run_e2e.sh KORVANTH [--out DIR] [--tools DIR] [--replay KORVANTH-REPLAY] [SCENARIO...]
#
# Scenarios (all of them when none is named):
#   play        intro, click into the battle, the status panel and the ship,
#               arrow keys move it, Space fires, a hit on an enemy, Enter
#               hyperspace on and off, Escape pauses, "Abort Mission" ends: 0
#   close       a window close request in the intro, SIGTERM in the battle: 0
#   environment the window made huge by another program, a flood of F11,
#               the window destroyed, SIGHUP: the game survives or ends cleanly
#   record      games recorded with --record (ended by "Abort Mission", and by
#               SIGTERM in a burst of fire) replay headless to the same final
#               state; --play shows one and ends with status 0
#   no-display  no display at all: one line on stderr and status 1
#   foreign-close  the window destroyed by another program after a few keys,
#               20 games in a row, each started as the one before ended: 0
#   resize-storm   the window resized between 32767 x 32767 and 800 x 600
#               twenty times, in four games: each lives on and ends with 0
#   record-faults  SIGTERM as a recording's first file appears, SIGKILL
#               mid-game (the next game clears its leftovers; a second game
#               on a name in use is refused), the display lost mid-game (on
#               an Xvfb of its own, :$KORVANTH_E2E_SPARE_DISPLAY if set), a
#               key held while the game is stopped (SIGSTOP, SIGCONT), and
#               a disk full from the start or mid-game
#   screens     on 1366 x 768, 1440 x 900 and a portrait 1080 x 1920 screen
#               the game sees 540 lines on the short side, shows the whole
#               formation, the ship and the panel filling the screen, and
#               "Abort Mission" is clicked where it shows
#
# Uses $DISPLAY when set, else starts a private Xvfb (1920 x 1080). The
# helper programs are looked for in --tools DIR, else in BUILD/tests/e2e
# beside BUILD/game/korvanth; the screenshots stay in --out DIR, else in
# screens/ beside the helpers, for a person to look at.
set -u
here=$(cd "$(dirname "$0")" && pwd)

[ $# -ge 1 ] || { echo "usage: run_e2e.sh KORVANTH [--out DIR] [--tools DIR] [SCENARIO...]" >&2; exit 2; }
korvanth=$(realpath "$1")
shift
out=""
tools=$(dirname "$(dirname "$korvanth")")/tests/e2e
replay=$(dirname "$(dirname "$korvanth")")/tools/replay/korvanth-replay
scenarios=()
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$2; shift 2 ;;
    --tools) tools=$2; shift 2 ;;
    --replay) replay=$2; shift 2 ;;
    play | close | environment | record | no-display | foreign-close | resize-storm | record-faults | screens)
      scenarios+=("$1")
      shift
      ;;
    *) echo "run_e2e.sh: unknown scenario or option: $1" >&2; exit 2 ;;
  esac
done
[ ${#scenarios[@]} -gt 0 ] || scenarios=(play close environment record no-display foreign-close resize-storm record-faults screens)
[ -n "$out" ] || out=$tools/screens
probe=$tools/korvanth-screen-probe
close_request=$tools/korvanth-close-request
for tool in "$korvanth" "$probe" "$close_request" "$replay"; do
  [ -x "$tool" ] || { echo "run_e2e.sh: $tool is not built" >&2; exit 2; }
done
mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT

# shellcheck source=x_session.sh
source "$here/x_session.sh"

# Parts a scenario could not run here (a tmpfs it may not mount): the run
# then ends with status 77, which ctest reports as skipped, not passed.
skipped=()
for scenario in "${scenarios[@]}"; do
  # shellcheck source=/dev/null
  source "$here/scenario_${scenario//-/_}.sh"
done
if [ ${#skipped[@]} -gt 0 ]; then
  say "end to end: ${scenarios[*]}: passed, but skipped: ${skipped[*]}"
  exit 77
fi
say "end to end: ${scenarios[*]}: passed"
