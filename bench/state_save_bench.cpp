// Saving and loading a late-game state, against the floor of copying and hashing the same bytes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/GameState.h"
#include "data/GameStateHeader.h"
#include "data/StateFileManager.h"
#include "platform/engine/FileUtils.h"
#include "tests/data/StateImages.h"

namespace {

// A late-game state in the game state, the pack as asset root and a scratch writable folder.
struct LateGame {
  LateGame() {
    auto* files = engine::FileUtils::getInstance();
    files->setAssetRoot(GLIMMER_PACK_DIR);
    std::string dir = (std::filesystem::temp_directory_path() / "glimmer-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) std::abort();
    folder = dir + "/";
    files->setWritablePath(folder);
    GameState::getInstance()->initialize();
    stateimages::buildLateGame(*GameState::getInstance());
    image = stateimages::saveImage(*GameState::getInstance());
  }
  ~LateGame() { std::filesystem::remove_all(folder); }

  std::string folder;
  stateimages::Bytes image;
};

LateGame& lateGame() {
  static LateGame scenario;
  return scenario;
}

void BM_SaveLateGame(benchmark::State& state) {
  LateGame& scenario = lateGame();
  StateFileManager* files = StateFileManager::getInstance();
  for (auto _ : state) {
    if (files->saveState() != 0) state.SkipWithError("save failed");
  }
  state.counters["bytes"] = static_cast<double>(scenario.image.size());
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
  state.counters["bytes"] = static_cast<double>(scenario.image.size());
}

// The image alone (check and unpack), without the file.
void BM_DeserializeLateGame(benchmark::State& state) {
  LateGame& scenario = lateGame();
  GameState* game = GameState::getInstance();
  for (auto _ : state) {
    if (game->deserialize(scenario.image.data(), scenario.image.size(), {}) != 0) state.SkipWithError("load failed");
  }
  state.counters["bytes"] = static_cast<double>(scenario.image.size());
}

void BM_LoadLateGame(benchmark::State& state) {
  LateGame& scenario = lateGame();
  StateFileManager* files = StateFileManager::getInstance();
  files->saveState();
  files->saveState();
  for (auto _ : state) {
    if (files->loadLatestState() != 0) state.SkipWithError("load failed");
  }
  state.counters["bytes"] = static_cast<double>(scenario.image.size());
}

// The physical floor: one copy of the image and one SHA-1 of its body.
void BM_CopyAndHashFloor(benchmark::State& state) {
  const stateimages::Bytes& image = lateGame().image;
  std::vector<uint8_t> copy(image.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), image.data(), image.size());
    benchmark::DoNotOptimize(GameStateHeader::getSha1Hash(copy.data() + 64, copy.size() - 64));
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(image.size());
}

BENCHMARK(BM_SaveLateGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLateGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerializeLateGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeserializeLateGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyAndHashFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
