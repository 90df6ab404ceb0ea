#!/usr/bin/env bash
# Builds the saved-game fuzzer with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs it for a bounded time over a seed corpus of real saved games. Fails on any crash, leak, or
# allocation over the limit. Environment: BUILD_DIR (default build/fuzz), FUZZ_SECONDS (default 60).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
build_dir=${BUILD_DIR:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-60}
mkdir -p "$build_dir"
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMER_FUZZ=ON -DGLIMMER_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" "${launcher[@]}" > "$build_dir.configure.log" 2>&1 ||
  { cat "$build_dir.configure.log"; exit 1; }
cmake --build "$build_dir" --target state_image_fuzzer -j "${JOBS:-$(nproc)}"

corpus="$build_dir/state-corpus"
mkdir -p "$corpus"
# Crash inputs go to the build folder, not the caller's. The outer timeout bounds the run even if the
# fuzzer hangs outside an input (start-up, seeding).
GLIMMER_FUZZ_SEED_DIR="$corpus" timeout --kill-after=10 "$((seconds + 120))" \
  "$build_dir/tests/data/state_image_fuzzer" "$corpus" -artifact_prefix="$build_dir/" \
  -max_total_time="$seconds" -malloc_limit_mb=512 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
