#!/usr/bin/env bash
# Sets up the machine, builds the test configuration (AddressSanitizer + UndefinedBehaviorSanitizer)
# with the benchmarks, and runs every test with CTest: one short line per finished test, the output of
# each failing test, then CTest's summary; its full output is kept in BUILD_DIR/ctest.log. The exit
# status is CTest's.
# Environment: BUILD_DIR (default build/test), GLIMMER_WERROR=ON|OFF (default ON), JOBS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"

build_dir=${BUILD_DIR:-$root/build/test}
jobs=${JOBS:-$(nproc)}
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi

cmake -S "$root" -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DGLIMMER_SANITIZE=ON \
  -DGLIMMER_WERROR="${GLIMMER_WERROR:-ON}" \
  -DGLIMMER_BUILD_TESTS=ON -DGLIMMER_BUILD_BENCH=ON \
  "${launcher[@]}"
cmake --build "$build_dir" -j "$jobs"
log="$build_dir/ctest.log"
echo "run-tests: full CTest output in $log"
# CTest pads each test name with dots to the longest name and prints parameter dumps; the console
# gets the short form and no start lines. With pipefail the pipeline fails when CTest does.
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$jobs" "$@" 2>&1 | tee "$log" |
  sed -u -E -e '/^ *Start +[0-9]+: /d' \
    -e '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /{s/ \.{2,}(\**)[[:space:]]*/ \1/;s/  # GetParam\(\) = .* (Passed|\*\*\*|Not Run)/ \1/}'
