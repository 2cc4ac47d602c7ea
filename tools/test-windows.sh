#!/usr/bin/env bash
# The Windows build, tested under Debian's wine: builds the two programs and
# the download (tools/windows.sh build: the libraries once per machine), then
#   1. korvanth-replay.exe prints byte for byte what the native tool prints,
#      with the same messages and exit status, for every replay script we
#      keep, a script on standard input and files named in UTF-8;
#   2. the game plays under wine on a private X display
#      (tests/windows/play_under_wine.sh);
#   3. --record treats the files around a recording as on Linux
#      (tests/windows/record_under_wine.sh).
# Prints how long the Windows part took.
#   tools/test-windows.sh BUILD_DIR   (the native build, for the replay tool
#                                      and the probe; configured with the
#                                      tests on and built as needed)
set -euo pipefail
build=${1:?usage: test-windows.sh BUILD_DIR}
cd "$(dirname "$0")/.."
started=$SECONDS

bash tools/windows.sh build
built=$SECONDS

# The native tools the Windows ones are held against (the probe and the
# close request are the tests': the folder is configured with them on).
bash tools/install-deps.sh --tests
# shellcheck source=lib/test-build.sh
source tools/lib/test-build.sh
configure_test_build "$build"
cmake --build "$build" -j"$(nproc)" --target korvanth korvanth-replay korvanth-screen-probe korvanth-close-request >/dev/null
build=$(realpath "$build")
native=$build/tools/replay/korvanth-replay
replay_exe=$(pwd)/build-windows/tools/replay/korvanth-replay.exe
game_exe=$(pwd)/build-windows/game/korvanth.exe

# Wine with a prefix of this run's own, on an X display of its own (wine's
# desktop takes the size of the display it starts on: 1920 x 1080 here, as
# in the native window tests). Plain `wine` looks for 32-bit parts Debian's
# wine64 does not have, so the 64-bit loader is called directly. (C.UTF-8:
# wine reads file names and arguments in the locale's encoding.)
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
wine=/usr/lib/wine/wine64
echo "== a wine prefix for the run"
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -p  # kept up between the programs, until the end
"$wine" wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }

echo "== the replay tool for Windows under wine against the native one"
# Runs both tools on the same arguments (and standard input, if any) and
# fails unless their output, messages and status are the same.
same_as_native() {  # <what> <tool arguments...>   (stdin: $input, or none)
  local what=$1 native_status=0 wine_status=0
  shift
  "$native" "$@" <"${input:-/dev/null}" >"$work/native.out" 2>"$work/native.err" || native_status=$?
  "$wine" "$replay_exe" "$@" <"${input:-/dev/null}" >"$work/wine.out" 2>"$work/wine.err" || wine_status=$?
  cmp -s "$work/native.out" "$work/wine.out" || { echo "FAIL: $what: the outputs differ" >&2; exit 1; }
  cmp -s "$work/native.err" "$work/wine.err" || {
    echo "FAIL: $what: the messages differ" >&2
    diff "$work/native.err" "$work/wine.err" | head -5 >&2
    exit 1
  }
  [ "$native_status" -eq "$wine_status" ] || { echo "FAIL: $what: status $wine_status, not $native_status" >&2; exit 1; }
}
count=0
for script in tests/replays/*.replay bench/scripts/*.replay docs/shots/*.replay tests/fuzz/corpus/script_parser/*.replay; do
  same_as_native "$script" "$script"
  count=$((count + 1))
done
echo "the same bytes and status for $count scripts"
# Standard input read as bytes (a script with CRLF line ends and a byte-order
# mark); files named in UTF-8, with spaces and letters no single-byte code
# page has together; one that is not there.
input=tests/fuzz/corpus/script_parser/edges_crlf.replay same_as_native "standard input" -
mkdir -p "$work/Spiele für Jürgen"
cp tests/replays/player_gun.replay "$work/Spiele für Jürgen/première партия.replay"
same_as_native "a UTF-8 file name" "$work/Spiele für Jürgen/première партия.replay"
same_as_native "a missing file" "$work/Spiele für Jürgen/nicht da ø λ.replay"
same_as_native "no argument"
echo "the same for standard input, UTF-8 file names, a missing file and no argument"
replayed=$SECONDS

echo "== the game under wine"
bash tests/windows/play_under_wine.sh "$game_exe" --tools "$build/tests/e2e" --replay "$native" \
  --replay-exe "$replay_exe" --out "$build/tests/windows-screens"
played=$SECONDS

echo "== recording under wine: the files around a recording"
bash tests/windows/record_under_wine.sh "$game_exe" --tools "$build/tests/e2e" --replay "$native" \
  --game "$build/game/korvanth" --out "$build/tests/windows-record-screens"

echo "== the Windows part took $((SECONDS - started)) s ($((built - started)) s of it building," \
  "$((replayed - built)) s the replay tool, $((played - replayed)) s the game," \
  "$((SECONDS - played)) s the recording's files)"
