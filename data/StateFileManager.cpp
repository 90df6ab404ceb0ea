#include "data/StateFileManager.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <unistd.h>

#include "data/GameState.h"
#include "data/GameStateHeader.h"
#include "platform/engine/FileUtils.h"

namespace {

std::string pathOf(const std::string& name) { return engine::FileUtils::getInstance()->getWritablePath() + name; }

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

StateFileManager* StateFileManager::getInstance() {
  static StateFileManager* instance = new StateFileManager();
  return instance;
}

uint32_t StateFileManager::saveState() {
  const std::string name = getCurrentStateFileName();
  std::unique_ptr<uint8_t[]> image;
  size_t size = 0;
  const uint32_t result = GameState::getInstance()->serialize(image, size);
  if (result != GameState::Success) return result;
  const uint32_t written = writeImage(pathOf(name), image.get(), size);
  if (written == Success) setStateFileIndexToNext();
  if (writeObserver && size >= GameStateHeader::Size) {
    writeObserver(name, GameStateHeader::fromBytes(image.get()).serializeCount, written);
  }
  return written;
}

uint32_t StateFileManager::writeImage(const std::string& path, const uint8_t* image, size_t size) {
  // The file is rewritten in place and then cut to the image's size: truncating it to nothing first
  // makes the filesystem free and reallocate every block, which costs milliseconds per save. A write cut
  // off either way leaves a file that fails its header or digest check, and the other file keeps the
  // previous image.
  File file(std::fopen(path.c_str(), "r+b"));
  if (!file) file.reset(std::fopen(path.c_str(), "wb"));
  if (!file) return OpenFailed;
  if (std::fwrite(image, 1, size, file.get()) != size || std::fflush(file.get()) != 0 ||
      ftruncate(fileno(file.get()), static_cast<off_t>(size)) != 0) {
    return WriteFailed;
  }
  if (std::fclose(file.release()) != 0) return CloseFailed;
  return Success;
}

std::vector<int32_t> StateFileManager::getStateFileIndexesSortedBySerializeCount() const {
  std::vector<std::pair<uint64_t, int32_t>> found;
  for (size_t i = 0; i < StateFileNames.size(); ++i) {
    File file(std::fopen(pathOf(StateFileNames[i]).c_str(), "rb"));
    if (!file) continue;
    GameStateHeader::Bytes bytes{};
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) continue;
    const GameStateHeader header = GameStateHeader::fromBytes(bytes.data());
    if (header.isHeaderValid()) found.emplace_back(header.serializeCount, static_cast<int32_t>(i));
  }
  // Highest count first; on a tie the lower index ("ghsa.bin") first.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<int32_t> indexes;
  for (const auto& [count, index] : found) indexes.push_back(index);
  return indexes;
}

uint32_t StateFileManager::loadState(const std::string& name) {
  const std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(pathOf(name));
  if (bytes.empty()) return NotLoaded;
  return GameState::getInstance()->deserialize(bytes.data(), bytes.size(), {});
}

uint32_t StateFileManager::loadLatestState() {
  for (int32_t index : getStateFileIndexesSortedBySerializeCount()) {
    if (loadState(StateFileNames[static_cast<size_t>(index)]) == 0) {
      stateFileIndex = (index + 1) % 2;
      return Success;
    }
  }
  return NotLoaded;
}
