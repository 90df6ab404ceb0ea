#!/usr/bin/env bash
# Rewrites the play-through's golden logs (tests/playthrough/playthrough.golden, replay.golden and
# restore.golden) from runs of the current code, after an intended change: builds glimmer-host in
# BUILD_DIR (default build/test, configured by scripts/run-tests.sh) and runs the three play-through
# tests once in refresh mode.
# Review the change with git diff before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build/test}
if [ ! -f "$build_dir/CTestTestfile.cmake" ]; then
  echo "refresh-golden: no test build in $build_dir (run scripts/run-tests.sh first, or set BUILD_DIR)" >&2
  exit 2
fi
cmake --build "$build_dir" -j "${JOBS:-8}" --target glimmer-host glimmer_pack
GLIMMER_REFRESH_GOLDEN=1 ctest --test-dir "$build_dir" -R '^playthrough(_replay|_restore)?$' --output-on-failure
