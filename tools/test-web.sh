#!/usr/bin/env bash
# The browser build, tested: builds the site and the replay tool for node
# (tools/web.sh build: the libraries once per machine), then
#   1. the replay tool under node prints byte for byte what the native one
#      prints, and exits as it does, for every replay script we keep;
#   2. the page in headless Chromium plays as in the window (tests/web/).
# Prints how long the web part took.
#   tools/test-web.sh BUILD_DIR   (the native build, for the replay tool and the probe)
set -euo pipefail
build=$(realpath "${1:?usage: test-web.sh BUILD_DIR}")
cd "$(dirname "$0")/.."
started=$SECONDS

bash tools/web.sh build
built=$SECONDS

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
  --out "$build/tests/web-screens"
/usr/bin/python3 tests/web/phone_test.py build-web/site --probe "$build/tests/e2e/korvanth-screen-probe" \
  --out "$build/tests/phone-screens"

echo "== the web part took $((SECONDS - started)) s ($((built - started)) s of it building)"
