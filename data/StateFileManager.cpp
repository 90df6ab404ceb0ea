#include "data/StateFileManager.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

#include "data/GameState.h"
#include "platform/engine/FileUtils.h"

namespace {

std::string pathOf(const std::string& name) { return engine::FileUtils::getInstance()->getWritablePath() + name; }

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool readHeaderBytes(std::FILE* file, GameStateHeader::Bytes& bytes) {
  return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

StateFileManager* StateFileManager::getInstance() {
  static StateFileManager* instance = new StateFileManager();
  return instance;
}

uint32_t StateFileManager::saveState() {
  const std::string name = getCurrentStateFileName();
  GameState* state = GameState::getInstance();
  // One above the other file, whatever the state's own count: that file must never look newer.
  if (const auto other = readValidHeader(static_cast<size_t>((stateFileIndex + 1) % 2))) {
    state->serializeCount = std::max(state->serializeCount, other->serializeCount);
  }
  std::unique_ptr<uint8_t[]> image;
  size_t size = 0;
  const uint32_t result = state->serialize(image, size);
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
  // previous image. The sync makes this copy durable before the next save rewrites the other one.
  File file(std::fopen(path.c_str(), "r+b"));
  if (!file) file.reset(std::fopen(path.c_str(), "wb"));
  if (!file) return OpenFailed;
  if (std::fwrite(image, 1, size, file.get()) != size || std::fflush(file.get()) != 0 ||
      ftruncate(fileno(file.get()), static_cast<off_t>(size)) != 0 || syncFile(fileno(file.get())) != 0) {
    return WriteFailed;
  }
  if (std::fclose(file.release()) != 0) return CloseFailed;
  return Success;
}

std::optional<GameStateHeader> StateFileManager::readValidHeader(size_t index) const {
  // Unbuffered: a stdio stream would read and allocate a whole buffer for 64 bytes.
  const int descriptor = open(pathOf(StateFileNames[index]).c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  GameStateHeader::Bytes bytes{};
  const ssize_t read = pread(descriptor, bytes.data(), bytes.size(), 0);
  close(descriptor);
  if (read != static_cast<ssize_t>(bytes.size())) return std::nullopt;
  const GameStateHeader header = GameStateHeader::fromBytes(bytes.data());
  if (!header.isHeaderValid()) return std::nullopt;
  return header;
}

std::vector<int32_t> StateFileManager::getStateFileIndexesSortedBySerializeCount() const {
  std::vector<std::pair<uint64_t, int32_t>> found;
  for (size_t i = 0; i < StateFileNames.size(); ++i) {
    if (const auto header = readValidHeader(i)) found.emplace_back(header->serializeCount, static_cast<int32_t>(i));
  }
  // Highest count first; on a tie the lower index ("ghsa.bin") first.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<int32_t> indexes;
  for (const auto& [count, index] : found) indexes.push_back(index);
  return indexes;
}

uint64_t StateFileManager::getHighestSerializeCountOnDisk() const {
  uint64_t highest = 0;
  for (size_t i = 0; i < StateFileNames.size(); ++i) {
    if (const auto header = readValidHeader(i)) highest = std::max(highest, header->serializeCount);
  }
  return highest;
}

uint32_t StateFileManager::loadState(const std::string& name) {
  const std::string path = pathOf(name);
  {
    // A file whose header or size cannot pass the integrity check is never read whole.
    File file(std::fopen(path.c_str(), "rb"));
    struct stat info {};
    if (!file || fstat(fileno(file.get()), &info) != 0 || info.st_size <= 0) return NotLoaded;
    const auto size = static_cast<size_t>(info.st_size);
    GameStateHeader::Bytes bytes{};
    if (size >= bytes.size() && !readHeaderBytes(file.get(), bytes)) return NotLoaded;
    if (const uint32_t reason = checkStateHeader(bytes.data(), size); reason != integrity::Ok) {
      GameState::getInstance()->initialize();  // as a rejected load leaves it
      return reason;
    }
  }
  const std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
  if (bytes.empty()) return NotLoaded;
  return GameState::getInstance()->deserialize(bytes.data(), bytes.size(), {});
}

uint32_t StateFileManager::loadLatestState() {
  GameState* state = GameState::getInstance();
  std::optional<int32_t> kept;  // the newest file whose body loaded while an extra block failed
  int32_t lastTried = -1;
  for (int32_t index : getStateFileIndexesSortedBySerializeCount()) {
    const uint32_t result = loadState(StateFileNames[static_cast<size_t>(index)]);
    lastTried = index;
    if (result == Success) {
      stateFileIndex = (index + 1) % 2;
      return Success;
    }
    if (!kept && result == GameState::Unreadable && state->lastLoadKeptBody()) kept = index;
  }
  if (!kept) return NotLoaded;
  if (*kept != lastTried) {
    const uint32_t again = loadState(StateFileNames[static_cast<size_t>(*kept)]);
    if (again != Success && !(again == GameState::Unreadable && state->lastLoadKeptBody())) return NotLoaded;
  }
  state->applyExtraStates();
  stateFileIndex = (*kept + 1) % 2;
  return Success;
}
