#!/usr/bin/env bash
# The game in a real window against the floor: CPU time and peak resident
# memory of korvanth for SECONDS under Xvfb on a SCREEN of WIDTHxHEIGHT
# (1920x1080 unless given), beside an SDL2 program presenting a frame of the
# same display as the window does (scaled sharply) at 60 frames a second for
# the same time (korvanth-present-floor). PART is the battle (the intro
# clicked through, then flying and firing; the default) or the intro (left
# to run: 30 s shows a whole cycle of the title).
# Usage: bench/window_cpu.sh BUILD_DIR [SECONDS] [SCREEN] [battle|intro]
set -euo pipefail
build=${1:?usage: window_cpu.sh BUILD_DIR [SECONDS] [SCREEN] [battle|intro]}
seconds=${2:-20}
screen=${3:-1920x1080}
part=${4:-battle}
case $part in battle | intro) ;; *) echo "window_cpu.sh: PART is battle or intro" >&2; exit 2 ;; esac
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :95 -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  export DISPLAY=:95
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
ticks=$(getconf CLK_TCK)

echo "floor:"
"$build/bench/korvanth-present-floor" "$seconds"
# Where OpenGL is only a software rasteriser (Xvfb, no GPU), the game
# presents with SDL's own software renderer onto X's surface instead: the
# floor presenting that way too.
echo "floor, presented as the game presents where OpenGL is not accelerated:"
SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$build/bench/korvanth-present-floor" "$seconds"
echo "floor, the same renderer used SDL's plain way:"
SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$build/bench/korvanth-present-floor" "$seconds" plain

# The game: the intro left to run, or clicked through to fly and fire for
# the rest of the time.
"$build/game/korvanth" &
pid=$!
sleep 2
if [ "$part" = battle ]; then
  read -r width height < <(xdotool getdisplaygeometry)
  xdotool mousemove $((width / 2)) $((height / 2)) click 1
  end=$((SECONDS + seconds - 2))
  while [ $SECONDS -lt $end ]; do
    xdotool key --delay 80 Left Left space Right Right space >/dev/null 2>&1 || true
  done
else
  sleep $((seconds - 2))
fi
read -r -a stat < "/proc/$pid/stat"
cpu=$(( ${stat[13]} + ${stat[14]} ))
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
kill -TERM $pid
wait $pid || true
awk -v c="$cpu" -v t="$ticks" -v s="$seconds" -v m="$hwm" \
  'BEGIN { printf "game: %.2f s CPU in %d s (%.1f%% of a core), peak resident %.1f MB\n", c/t, s, 100*c/t/s, m/1024 }'
