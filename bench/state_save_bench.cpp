// Saving and loading a late-game state, against the floor of copying, hashing (the fastest SHA-1 at
// hand) and CRC-checking the same bytes. Each benchmark reports its time as a multiple of that floor
// ("x_floor"); goals: a save at most 3x, a load at most 6x. The save that waits for the disk
// (fdatasync) is reported on its own.

#include <benchmark/benchmark.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>

#include <cstring>
#include <string>
#include <vector>

#include "bench/LateGameFolder.h"
#include "data/GameState.h"
#include "data/GameStateHeader.h"
#include "data/StateFileManager.h"
#include "platform/engine/FileUtils.h"
#include "tests/data/StateImages.h"

namespace {

// A late-game state in the game state, the pack as asset root, a scratch writable folder, and the
// state's saved image.
struct LateGame {
  LateGame() : image(stateimages::saveImage(*GameState::getInstance())) {}

  benchmix::LateGameFolder folder;  // made first: the image is taken from its state
  stateimages::Bytes image;
};

LateGame& lateGame() {
  static LateGame scenario;
  return scenario;
}

void copyHashAndCrc(const stateimages::Bytes& image, std::vector<uint8_t>& copy);

// Seconds of one floor pass, the best of several batches, measured once per run.
double floorSeconds() {
  static const double seconds = [] {
    const stateimages::Bytes& image = lateGame().image;
    std::vector<uint8_t> copy(image.size());
    constexpr int kPasses = 500;
    double best = 1.0;
    for (int batch = 0; batch < 20; ++batch) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kPasses; ++i) copyHashAndCrc(image, copy);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      best = std::min(best, took.count() / kPasses);
    }
    return best;
  }();
  return seconds;
}

// The time of one iteration as a multiple of the floor.
void reportAgainstFloor(benchmark::State& state, size_t bytes) {
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["x_floor"] =
      benchmark::Counter(floorSeconds(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

int noSync(int) { return 0; }

// Written in place, not waiting for the disk.
void BM_SaveLateGame(benchmark::State& state) {
  LateGame& scenario = lateGame();
  StateFileManager* files = StateFileManager::getInstance();
  files->syncFile = &noSync;
  for (auto _ : state) {
    if (files->saveState() != 0) state.SkipWithError("save failed");
  }
  files->syncFile = &::fdatasync;
  reportAgainstFloor(state, scenario.image.size());
}

// The same, waiting until the file has reached the disk.
void BM_SaveLateGameSynced(benchmark::State& state) {
  LateGame& scenario = lateGame();
  StateFileManager* files = StateFileManager::getInstance();
  files->syncFile = &::fdatasync;
  for (auto _ : state) {
    if (files->saveState() != 0) state.SkipWithError("save failed");
  }
  reportAgainstFloor(state, scenario.image.size());
}

// The image alone (observers, pack, header), without the file.
void BM_SerializeLateGame(benchmark::State& state) {
  LateGame& scenario = lateGame();
  GameState* game = GameState::getInstance();
  for (auto _ : state) {
    std::unique_ptr<uint8_t[]> image;
    size_t size = 0;
    if (game->serialize(image, size) != 0) state.SkipWithError("serialize failed");
    benchmark::DoNotOptimize(image.get());
  }
  reportAgainstFloor(state, scenario.image.size());
}

// The image alone (check and unpack), without the file.
void BM_DeserializeLateGame(benchmark::State& state) {
  LateGame& scenario = lateGame();
  GameState* game = GameState::getInstance();
  for (auto _ : state) {
    if (game->deserialize(scenario.image.data(), scenario.image.size(), {}) != 0) state.SkipWithError("load failed");
  }
  reportAgainstFloor(state, scenario.image.size());
}

// The same into a fresh state, as at start-up: no record of the previous state to read over.
void BM_DeserializeLateGameIntoFreshState(benchmark::State& state) {
  LateGame& scenario = lateGame();
  GameState* game = GameState::getInstance();
  for (auto _ : state) {
    state.PauseTiming();
    game->initialize();
    state.ResumeTiming();
    if (game->deserialize(scenario.image.data(), scenario.image.size(), {}) != 0) state.SkipWithError("load failed");
  }
  reportAgainstFloor(state, scenario.image.size());
}

void BM_LoadLateGame(benchmark::State& state) {
  LateGame& scenario = lateGame();
  StateFileManager* files = StateFileManager::getInstance();
  files->saveState();
  files->saveState();
  for (auto _ : state) {
    if (files->loadLatestState() != 0) state.SkipWithError("load failed");
  }
  reportAgainstFloor(state, scenario.image.size());
}

// The floor: one copy of the image, one SHA-1 of its body and one CRC-32 of the whole image.
void copyHashAndCrc(const stateimages::Bytes& image, std::vector<uint8_t>& copy) {
  std::memcpy(copy.data(), image.data(), image.size());
  uint8_t digest[SHA_DIGEST_LENGTH];
  SHA1(copy.data() + GameStateHeader::Size, copy.size() - GameStateHeader::Size, digest);
  benchmark::DoNotOptimize(digest);
  benchmark::DoNotOptimize(crc32(0, copy.data(), static_cast<uInt>(copy.size())));
  benchmark::ClobberMemory();
}

void BM_CopyHashCrcFloor(benchmark::State& state) {
  const stateimages::Bytes& image = lateGame().image;
  std::vector<uint8_t> copy(image.size());
  for (auto _ : state) copyHashAndCrc(image, copy);
  state.counters["bytes"] = static_cast<double>(image.size());
}

BENCHMARK(BM_SaveLateGame)->Unit(benchmark::kMicrosecond);
// Waiting for the disk is idle time: measured by the wall clock.
BENCHMARK(BM_SaveLateGameSynced)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LoadLateGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerializeLateGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeserializeLateGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeserializeLateGameIntoFreshState)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyHashCrcFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
