// libFuzzer target over the saved-game reader. Each input is a whole image; the harness rebuilds a
// sound header (keeping the input's version bytes when they are accepted) so that mutations reach the
// body reader past the digest. The raw input also goes through the integrity check as it stands.
// With GLIMMER_FUZZ_SEED_DIR set, real saved games are written there first as seeds.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/EventQueue.h"
#include "data/GameState.h"
#include "data/GameStateHeader.h"
#include "platform/engine/FileUtils.h"
#include "tests/data/StateImages.h"

namespace {

void writeSeed(const std::string& dir, const std::string& name, const stateimages::Bytes& image) {
  std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  auto* files = engine::FileUtils::getInstance();
  files->setAssetRoot(GLIMMER_PACK_DIR);
  files->setWritablePath((std::filesystem::temp_directory_path() / "glimmer-fuzz").string());
  GameState* state = GameState::getInstance();
  if (const char* dir = std::getenv("GLIMMER_FUZZ_SEED_DIR")) {
    for (const auto& [name, image] : stateimages::goldenImages(*state)) writeSeed(dir, name, image);
    state->initialize();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameState* state = GameState::getInstance();
  (void)GameState::checkStateImageIntegrity(data, size);
  if (size < GameStateHeader::Size) {
    state->deserialize(data, size, {});
    return 0;
  }
  const std::string body(reinterpret_cast<const char*>(data) + GameStateHeader::Size, size - GameStateHeader::Size);
  stateimages::Bytes image = stateimages::wrapBody(body, 1);
  const GameStateHeader given = GameStateHeader::fromBytes(data);
  if (given.isStateVersionValid()) image = stateimages::withVersion(image, given.version[0], given.version[1]);
  state->deserialize(image.data(), image.size(), {});
  // A loaded state must save again.
  std::unique_ptr<uint8_t[]> saved;
  size_t savedSize = 0;
  if (state->serialize(saved, savedSize) != 0) std::abort();
  EventQueue::getInstance()->deserialize({});
  return 0;
}
