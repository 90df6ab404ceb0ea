#!/usr/bin/env bash
# The full-length monkey run: builds glimmer-host in the release configuration (through run-host.sh, with
# a run of no frames) and plays ten hours of game time of random input (tests/playthrough/run-robustness.sh
# monkey), which the sanitizer test build, some sixty times slower, plays one hour of in CTest.
# Extra argument: the game time in seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build/release}
scratch=$(mktemp -d -t glimmer-monkey.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
BUILD_DIR=$build_dir "$root/scripts/run-host.sh" --frames 0 --quiet --writable "$scratch"
start=$(date +%s)
bash "$root/tests/playthrough/run-robustness.sh" "$build_dir/host/glimmer-host" monkey "${1:-36000}"
echo "run-monkey-long: $(($(date +%s) - start)) s of wall time"
