#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and fuzzes each for a
# bounded time, seeded from tests/fuzz/corpus: the replay script parser for
# 20 s, the game driven headless by random commands for 40 s. Fails on any
# crash, sanitizer report, leak, hang or broken invariant (with a fixed seed,
# so every run walks the same inputs); the input that did
# it is left in build-fuzz/findings/ (run the target on it to see again).
#
#   tools/test-fuzz.sh [BUILD_DIR]   (the argument is ignored)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-fuzz

echo "-- building the fuzz targets with clang in $build"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANTH_SDL=OFF -DKORVANTH_TESTS=OFF -DKORVANTH_BENCH=OFF -DKORVANTH_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_script_parser fuzz_game_commands >/dev/null

findings=$build/findings
rm -rf "$findings" "$build/fuzz-corpus"
mkdir -p "$findings"
failed=0

# fuzz TARGET SECONDS CORPUS [libFuzzer options...]
fuzz() {
  local target=$1 seconds=$2 seeds=$3
  shift 3
  # New inputs go to a scratch corpus; the committed seeds are only read.
  local scratch=$build/fuzz-corpus/$target log=$build/$target.log status=0
  mkdir -p "$scratch"
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 \
    -seed=1 -print_final_stats=1 -artifact_prefix="$findings/$target-" "$@" "$scratch" "$seeds" >"$log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ "$status" -eq 0 ]; then
    echo "$target: ${runs:-?} executions in ${seconds} s, no fault"
  else
    echo "$target: FAILED (status $status) after ${runs:-?} executions:"
    grep -v '^INFO:\|^#[0-9]\|^ *#[0-9]* 0x' "$log" | head -30
    ls "$findings"/"$target"-* 2>/dev/null | sed 's/^/  reproducer: /'
    failed=1
  fi
}

fuzz fuzz_script_parser 20 "$root/tests/fuzz/corpus/script_parser" -dict="$root/tests/fuzz/script_parser.dict"
fuzz fuzz_game_commands 40 "$root/tests/fuzz/corpus/game_commands" -max_len=260
exit $failed
