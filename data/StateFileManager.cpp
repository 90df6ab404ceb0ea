#include "data/StateFileManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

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

struct Descriptor {
  explicit Descriptor(int descriptor) : fd(descriptor) {}
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd;
};

// Reads up to `size` bytes from the start of the file: fewer only at its end or on an error.
size_t readAt(int descriptor, uint8_t* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(descriptor, out + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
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
  const Descriptor file(open(pathOf(StateFileNames[index]).c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd < 0) return std::nullopt;
  GameStateHeader::Bytes bytes{};
  if (readAt(file.fd, bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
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
  // One descriptor throughout; a file whose header or size cannot pass the integrity check is never read
  // whole.
  const Descriptor file(open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (file.fd < 0 || fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return NotLoaded;
  const auto size = static_cast<size_t>(info.st_size);
  GameStateHeader::Bytes header{};
  if (size >= header.size() && readAt(file.fd, header.data(), header.size()) != header.size()) return NotLoaded;
  if (const uint32_t reason = checkStateHeader(header.data(), size); reason != integrity::Ok) {
    GameState::getInstance()->initialize();  // as a rejected load leaves it
    return reason;
  }
  // The size the header was checked against; a file cut short meanwhile gives what could be read.
  const std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[size]);
  if (!image) return NotLoaded;
  const size_t read = readAt(file.fd, image.get(), size);
  if (read == 0) return NotLoaded;
  return GameState::getInstance()->deserialize(image.get(), read, {});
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
