/*
 * Turns asset names into real files, reads them whole, and keeps the writable folder. Reads go
 * through fullPathForFilename, which tries the search folders in order and then the asset root;
 * getDataFromFile loads the bytes and getStringFromFile copies them into text. One shared_mutex
 * guards the settings: setters take it exclusively, lookups and getters share it. It is not
 * recursive, so a method here must not call another locking method while it holds the lock.
 */
#include "platform/engine/FileUtils.h"

#include "platform/os/AtomicFile.h"
#include "platform/os/CredentialStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace engine {
namespace fs = std::filesystem;

namespace {

// An empty folder stays empty, because a slash added to it would name the file system root.
std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// Compares whole path components, so "a/../b.png" is refused even though it stays inside, while
// "a..b.png" passes.
bool climbsOut(const std::string& path) {
  for (const auto& part : fs::path(path)) {
    if (part == "..") return true;
  }
  return false;
}

// The error_code form does not throw; a failed check counts as no file, and so does a directory.
bool isRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils* instance = new FileUtils();
  return instance;
}

FileUtils::FileUtils() {
  const char* pack = std::getenv("GLIMMER_PACK_DIR");
  assetRoot_ = withSlash(pack && *pack ? pack : "./");
  std::error_code ec;
  // If there is no temporary directory the first part is empty, and the folder lands under the
  // current one. This call also creates the folder and opens the credential storage, so the first
  // getInstance does both.
  setWritablePath((fs::temp_directory_path(ec) / "glimmer-writable").string());
}

void FileUtils::setAssetRoot(const std::string& dir) {
  std::unique_lock lock(mutex_);
  assetRoot_ = withSlash(dir);
}

std::string FileUtils::getAssetRoot() const {
  std::shared_lock lock(mutex_);
  return assetRoot_;
}

void FileUtils::addSearchPath(const std::string& dir) {
  std::unique_lock lock(mutex_);
  searchPaths_.insert(searchPaths_.begin(), withSlash(dir));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
  std::unique_lock lock(mutex_);
  searchPaths_.clear();
  for (const auto& dir : dirs) searchPaths_.push_back(withSlash(dir));
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::shared_lock lock(mutex_);
  return searchPaths_;
}

void FileUtils::clearSearchPaths() {
  std::unique_lock lock(mutex_);
  searchPaths_.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& path) const {
  if (path.empty()) return {};
  if (path[0] == '/') return isRegularFile(path) ? path : std::string();
  if (climbsOut(path)) return {};
  std::shared_lock lock(mutex_);
  for (const auto& dir : searchPaths_) {
    // With root "pack/" and folder "hd/", "a.png" becomes "pack/hd/a.png". An empty folder reads
    // as '\0' at index 0 and so stands for the asset root itself.
    std::string full = (dir[0] == '/' ? dir : assetRoot_ + dir) + path;
    if (isRegularFile(full)) return full;
  }
  std::string full = assetRoot_ + path;
  return isRegularFile(full) ? full : std::string();
}

bool FileUtils::isFileExist(const std::string& path) const { return !fullPathForFilename(path).empty(); }

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& path) const {
  const std::string full = fullPathForFilename(path);
  if (!full.empty()) {
    // Opened at the end so that tellg gives the size.
    std::ifstream in(full, std::ios::binary | std::ios::ate);
    if (in) {
      // One read of the whole file; a file that changes size meanwhile gives what could be read.
      const std::streamoff size = in.tellg();
      if (size >= 0) {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        bytes.resize(static_cast<size_t>(in.gcount()));
        // A short read sets failbit but not badbit, so the shortened bytes are still returned. An
        // empty file also returns here, without a notice.
        if (!in.bad()) return bytes;
      }
    }
  }
  if (isPopupNotify()) std::fprintf(stderr, "FileUtils: cannot read \"%s\" (missing or unreadable)\n", path.c_str());
  return {};
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
  const auto bytes = getDataFromFile(path);
  return std::string(bytes.begin(), bytes.end());
}

void FileUtils::setPopupNotify(bool notify) {
  std::unique_lock lock(mutex_);
  popupNotify_ = notify;
}

bool FileUtils::isPopupNotify() const {
  std::shared_lock lock(mutex_);
  return popupNotify_;
}

std::string FileUtils::getWritablePath() const {
  std::shared_lock lock(mutex_);
  return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
  const std::string path = withSlash(dir);
  {
    // The lock covers just the assignment, so readers do not wait for the disk work below.
    std::unique_lock lock(mutex_);
    writablePath_ = path;
  }
  std::error_code ec;
  fs::create_directories(path, ec);
  // The protected credential storage lives beside the app's other data.
  os::CredentialStore::getInstance().open(path);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
  return os::writeFileAtomically(fullPath, data);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
  return os::writeFileAtomically(fullPath, text.data(), text.size());
}

bool FileUtils::removeFile(const std::string& fullPath) const {
  std::error_code ec;
  return fs::remove(fullPath, ec);
}

}  // namespace engine
