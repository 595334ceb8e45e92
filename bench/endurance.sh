#!/usr/bin/env bash
# The one-off endurance run: the real executable captures CAPTURES wallpapers
# in one day (counters 01 up to CAPTURES, a notice for each), and the capture
# path runs a thousand times inside one process; both print what the process
# holds after the first few captures and at the end. A thousand captures take
# about twenty minutes: one tick each.
#     bench/endurance.sh [CAPTURES] [BUILD_DIR]      (defaults: 1000, build/x86_64)
set -euo pipefail
cd "$(dirname "$0")/.."
captures="${1:-1000}"
build="${2:-build/x86_64}"

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-x86_64.cmake" >/dev/null
cmake --build "$build" -j 2 --target tapestra_e2e_tests tapestra_win_tests >/dev/null
mkdir -p "$build/bench"
log="$PWD/$build/bench/endurance.log"

export TAPESTRA_E2E_CAPTURES="$captures"
status=0
bash scripts/wine-env.sh "$build" private -- bash -c '
  "$WINE64" "$1/bin/tapestra_win_tests.exe" --gtest_filter="Endurance_*" >"$2" 2>&1 || exit $?
  "$WINE64" "$1/bin/tapestra_e2e_tests.exe" --gtest_filter="E2e_Endurance.*" >>"$2" 2>&1' \
  endurance "$PWD/$build" "$log" || status=$?
tr -d '\r' <"$log" | grep -E '^\[ *(figures|PASSED|FAILED) *\]|Failure|Expected|Which is|actual' || true
exit "$status"
