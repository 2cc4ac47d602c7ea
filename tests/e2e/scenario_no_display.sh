# Sourced by run_e2e.sh. No display at all (nor a Wayland socket to fall back
# on): the game says so in one line on stderr and ends with status 1, also
# when SDL_VIDEODRIVER is set but empty.
mkdir -p "$work/no-runtime-dir"
for driver in unset empty; do
say "no-display: starting without a display (SDL_VIDEODRIVER $driver)"
if [ $driver = unset ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/no-runtime-dir" \
    timeout 10 "$korvanth" >"$work/no-display.out" 2>"$work/no-display.log"
else
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= XDG_RUNTIME_DIR="$work/no-runtime-dir" \
    timeout 10 "$korvanth" >"$work/no-display.out" 2>"$work/no-display.log"
fi
status=$?
[ "$status" -ne 124 ] || fail "no-display: still running after 10 s"
[ "$status" -eq 1 ] || fail "no-display: exit status $status, not 1"
lines=$(wc -l <"$work/no-display.log")
[ "$lines" -eq 1 ] || fail "no-display: $lines lines on stderr, not 1: $(cat "$work/no-display.log")"
[ -s "$work/no-display.out" ] && fail "no-display: printed on stdout: $(head -c 200 "$work/no-display.out")"
say "no-display: status 1, stderr: $(cat "$work/no-display.log")"
done
