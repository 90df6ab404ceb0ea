#!/usr/bin/env bash
# Sets up the machine, builds the test configuration (AddressSanitizer + UndefinedBehaviorSanitizer)
# with the benchmarks, and runs every test with CTest.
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
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$jobs" "$@"
