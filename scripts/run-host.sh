#!/usr/bin/env bash
# Sets up the machine, builds the release configuration and runs the desktop host on the sample asset pack.
# Extra arguments go to glimmer-host (see glimmer-host --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"

build_dir=${BUILD_DIR:-$root/build/release}
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGLIMMER_WERROR="${GLIMMER_WERROR:-OFF}" -DGLIMMER_BUILD_TESTS=OFF -DGLIMMER_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target glimmer-host glimmer_pack
# Without arguments: the start-up script on a fresh writable folder, with a fixed clock (the script
# steps it), time zone and seed so that every run plays the same.
if [ $# -eq 0 ]; then
  set -- --writable "$(mktemp -d -t glimmer-host.XXXXXX)" --script "$root/host/scripts/startup.script" --seconds 42 \
    --clock 2023-05-01T03:00:00Z --tz Asia/Tokyo --seed 1
fi
exec "$build_dir/host/glimmer-host" "$@"
