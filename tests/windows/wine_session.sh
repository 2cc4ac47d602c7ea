# Sourced by the tests of the game under wine: x_session.sh's session, with
# korvanth.exe ($exe) as the game. Expects $here, $exe, $probe, $out and
# $work, as x_session.sh does.

# Wine's 64-bit loader runs in place of the launcher (exec keeps the process
# id the window is found by).
korvanth=$work/korvanth
printf '#!/bin/sh\nexec /usr/lib/wine/wine64 "%s" "$@"\n' "$exe" >"$korvanth"
chmod +x "$korvanth"
# Wine's first start in a new prefix (its desktop, Direct3D on OpenGL) takes
# a while, more on a busy machine.
game_window_seconds=60

# shellcheck source=../e2e/x_session.sh
source "$here/../e2e/x_session.sh"
