#!/usr/bin/env bash
# The browser build, tested: builds the site and the replay tool for node
# (tools/web.sh build: the libraries once per machine), then
#   1. the replay tool under node prints byte for byte what the native one
#      prints, and exits as it does, for every replay script we keep;
#   2. the page in headless Chromium plays as in the window (tests/web/),
#      and every function on the stack at a wait is built to wait; on a
#      phone and a tablet it fits the screen and plays by touch; it keeps
#      every game's recording, which the native replay tool and the one
#      under node replay to the page's own final state, and it plays the
#      window's recordings, from a file and from a link, to the window's;
#      in Firefox and WebKitGTK, a game played with keys to its end screen,
#      its recording saved and its link watched afresh to its final state;
#   3. tools/web.sh serve serves the site without holding the library
#      cache's lock, and a port in use is one line naming it.
# Prints how long the web part took.
#   tools/test-web.sh BUILD_DIR   (the native build, for the replay tool and the probe)
set -euo pipefail
build=$(realpath "${1:?usage: test-web.sh BUILD_DIR}")
cd "$(dirname "$0")/.."
started=$SECONDS

bash tools/web.sh build
built=$SECONDS

# The native tools the page is held against (the probe is the tests').
# shellcheck source=lib/test-build.sh
source tools/lib/test-build.sh
configure_test_build "$build"
cmake --build "$build" -j"$(nproc)" --target korvanth-replay korvanth-screen-probe >/dev/null

echo "== the replay tool in WebAssembly under node against the native one"
native=$build/tools/replay/korvanth-replay
wasm=build-web-node/tools/replay/korvanth-replay.js
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=0
for script in tests/replays/*.replay bench/scripts/*.replay docs/shots/*.replay tests/fuzz/corpus/script_parser/*.replay; do
  native_status=0 wasm_status=0
  "$native" "$script" >"$work/native.out" 2>"$work/native.err" || native_status=$?
  node "$wasm" "$script" >"$work/wasm.out" 2>"$work/wasm.err" || wasm_status=$?
  cmp -s "$work/native.out" "$work/wasm.out" || { echo "FAIL: $script: the outputs differ" >&2; exit 1; }
  cmp -s "$work/native.err" "$work/wasm.err" || { echo "FAIL: $script: the messages differ" >&2; exit 1; }
  [ "$native_status" -eq "$wasm_status" ] || { echo "FAIL: $script: status $wasm_status, not $native_status" >&2; exit 1; }
  count=$((count + 1))
done
echo "the same bytes and status for $count scripts"

echo "== the page in headless Chromium"
/usr/bin/python3 tests/web/browser_test.py build-web/site --probe "$build/tests/e2e/korvanth-screen-probe" \
  --names build-web/site-names --out "$build/tests/web-screens"
/usr/bin/python3 tests/web/phone_test.py build-web/site --probe "$build/tests/e2e/korvanth-screen-probe" \
  --out "$build/tests/phone-screens"
/usr/bin/python3 tests/web/watch_test.py build-web/site --out "$build/tests/watch-screens"
/usr/bin/python3 tests/web/page_state_test.py build-web/site --out "$build/tests/page-state-screens"

echo "== the page in Firefox and WebKitGTK"
engines_started=$SECONDS
/usr/bin/python3 tests/web/engines_test.py build-web/site --probe "$build/tests/e2e/korvanth-screen-probe" \
  --replay "$build/tools/replay/korvanth-replay" --out "$build/tests/engine-screens"
engines_took=$((SECONDS - engines_started))

echo "== the page's games, replayed by the native replay tool and under node"
# Each kept its recording and its final state line as the page gave them:
# both replay tools print the same, ending on that state.
for kept in "$build/tests/web-screens/page-keys.replay" "$build/tests/phone-screens/phone-touch.replay" \
            "$build/tests/watch-screens/page-watched-native.replay" \
            "$build/tests/engine-screens/firefox/page-keys.replay" "$build/tests/engine-screens/webkit/page-keys.replay"; do
  "$native" "$kept" >"$work/native.out"
  node "$wasm" "$kept" >"$work/wasm.out"
  cmp -s "$work/native.out" "$work/wasm.out" || { echo "FAIL: $kept: the replay tools differ" >&2; exit 1; }
  /usr/bin/python3 -c '
import json, sys
last = open(sys.argv[1]).read().splitlines()[-1]
if json.loads(last) != json.load(open(sys.argv[2])):
    sys.exit(f"FAIL: {sys.argv[3]}: the replay ends on {last[:120]}, not the page'"'"'s final state")
' "$work/native.out" "$kept.final.json" "$kept"
  echo "$(basename "$kept"): $(wc -l <"$kept") lines, both tools end on the page's final state"
done

echo "== tools/web.sh serve"
cache=${KORVANTH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvanth-web}
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
KORVANTH_WEB_PORT=$port bash tools/web.sh serve >"$work/serve.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 120); do
  grep -q "^== Korvanth at http://127.0.0.1:$port/" "$work/serve.out" && break
  kill -0 "$server" 2>/dev/null || { cat "$work/serve.out" >&2; echo "FAIL: web.sh serve ended" >&2; exit 1; }
  sleep 0.5
done
/usr/bin/python3 -c "import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=10).read()" \
  "http://127.0.0.1:$port/index.html" || { echo "FAIL: web.sh serve does not serve the page" >&2; exit 1; }
flock -n "$cache/.lock" true || { echo "FAIL: web.sh serve holds the lock on $cache while serving" >&2; exit 1; }
busy_status=0
KORVANTH_WEB_PORT=$port bash tools/web.sh serve >/dev/null 2>"$work/busy.err" || busy_status=$?
if [ "$busy_status" -eq 0 ] || [ "$(wc -l <"$work/busy.err")" -ne 1 ] ||
   ! grep -q "port $port.*KORVANTH_WEB_PORT" "$work/busy.err"; then
  echo "FAIL: a second serve on port $port: status $busy_status, not one line naming the port and KORVANTH_WEB_PORT:" >&2
  cat "$work/busy.err" >&2
  exit 1
fi
kill "$server"
wait "$server" 2>/dev/null || true
echo "served on port $port without the cache's lock; a second serve there: $(cat "$work/busy.err")"

echo "== the web part took $((SECONDS - started)) s ($((built - started)) s of it building, $engines_took s" \
  "of it in Firefox and WebKitGTK)"
