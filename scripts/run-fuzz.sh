#!/usr/bin/env bash
# Builds the saved-game fuzzer with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs it for a bounded time, starting from real saved games and the minimized seed corpus kept in
# tests/data/fuzz-seeds (read only), so coverage found by earlier runs is where each run starts. Fails on
# any crash, leak, or allocation over the limit. Environment: BUILD_DIR (default build/fuzz),
# FUZZ_SECONDS (default 60), FUZZ_WORKERS (default 1), FUZZ_REFRESH_SEEDS=1 to replace the kept seeds
# afterwards with the minimized union of them and this run's corpus (inputs up to 4 KiB; commit them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
build_dir=$(realpath -m "${BUILD_DIR:-$root/build/fuzz}")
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

fuzzer="$build_dir/tests/data/state_image_fuzzer"
seeds="$root/tests/data/fuzz-seeds"
corpus="$build_dir/state-corpus"
workers=${FUZZ_WORKERS:-1}
mkdir -p "$corpus"
limits=(-malloc_limit_mb=512 -rss_limit_mb=2048 -timeout=10)
parallel=()
if [ "$workers" -gt 1 ]; then parallel=(-workers="$workers" -jobs="$workers"); fi
# New inputs go to the build folder's corpus, crash inputs to the build folder, never to the kept seeds.
# The outer timeout bounds the run even if the fuzzer hangs outside an input (start-up, seeding).
# Workers write their logs to the current folder: the build folder.
(cd "$build_dir" && GLIMMER_FUZZ_SEED_DIR="$corpus" timeout --kill-after=10 "$((seconds + 120))" \
  "$fuzzer" "$corpus" "$seeds" -artifact_prefix="$build_dir/" \
  -max_total_time="$seconds" "${limits[@]}" "${parallel[@]}" -print_final_stats=1)

if [ "${FUZZ_REFRESH_SEEDS:-0}" = 1 ]; then
  # The golden saves are written afresh at every start; the kept seeds hold what they do not reach.
  candidates="$build_dir/seed-candidates"
  merged="$build_dir/seed-merged"
  rm -rf "$candidates" "$merged"
  mkdir -p "$candidates" "$merged"
  for dir in "$seeds" "$corpus"; do
    find "$dir" -maxdepth 1 -type f -size -4097c ! -name fresh.bin ! -name early.bin ! -name late.bin \
      -exec cp -n -t "$candidates" {} +
  done
  "$fuzzer" -merge=1 "${limits[@]}" "$merged" "$candidates"
  find "$seeds" -maxdepth 1 -type f -delete
  cp "$merged"/* "$seeds"/
  echo "run-fuzz: $(find "$seeds" -type f | wc -l) seeds kept in tests/data/fuzz-seeds"
fi
