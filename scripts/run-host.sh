#!/usr/bin/env bash
# Sets up the machine, builds the release configuration and runs the desktop host on the sample asset pack.
# Without arguments it plays the start-up script for eight seconds; extra arguments go to glimmer-host
# instead (see glimmer-host --help). Every run gets a fresh writable folder (under the temp folder, left
# for a look afterwards) unless the arguments give one with --writable.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"

build_dir=${BUILD_DIR:-$root/build/release}
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGLIMMER_WERROR="${GLIMMER_WERROR:-OFF}" -DGLIMMER_BUILD_TESTS=OFF -DGLIMMER_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target glimmer-host glimmer_pack
if [ $# -eq 0 ]; then
  set -- --script "$root/host/scripts/startup.script" --seconds 8
fi
writable_given=no
for arg in "$@"; do
  if [ "$arg" = --writable ]; then writable_given=yes; fi
done
if [ "$writable_given" = no ]; then
  set -- --writable "$(mktemp -d -t glimmer-host.XXXXXX)" "$@"
fi
exec "$build_dir/host/glimmer-host" "$@"
