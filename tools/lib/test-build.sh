# shellcheck shell=bash
# Sourced by tools/test.sh and the tools/test-*.sh scripts that need the
# native build: configures a build folder with every option the tests need,
# given each time, so a folder configured otherwise before (tools/play.sh's
# build/ has the tests and benchmarks off) still builds everything they run.
# The folder keeps its build type (tools/play.sh's Release stays Release:
# nothing is rebuilt for the tests' sake); a new one is RelWithDebInfo.
#
#   configure_test_build <build dir>
configure_test_build() {
  local dir=$1 type=RelWithDebInfo cached
  if [ -f "$dir/CMakeCache.txt" ]; then
    cached=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$dir/CMakeCache.txt")
    [ -n "$cached" ] && type=$cached
  fi
  cmake -S "$(dirname "${BASH_SOURCE[0]}")/../.." -B "$dir" -DCMAKE_BUILD_TYPE="$type" \
    -DKORVANTH_TESTS=ON -DKORVANTH_BENCH=ON -DKORVANTH_SDL=ON -DKORVANTH_SANITIZE=OFF -DKORVANTH_FUZZ=OFF >/dev/null
}
