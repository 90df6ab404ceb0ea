#include "platform/engine/FileUtils.h"

#include "platform/os/CredentialStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool climbsOut(const std::string& path) {
  for (const auto& part : fs::path(path)) {
    if (part == "..") return true;
  }
  return false;
}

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
  setWritablePath((fs::temp_directory_path(ec) / "glimmer-writable").string());
}

void FileUtils::setAssetRoot(const std::string& dir) { assetRoot_ = withSlash(dir); }

void FileUtils::addSearchPath(const std::string& dir) { searchPaths_.insert(searchPaths_.begin(), withSlash(dir)); }

std::string FileUtils::fullPathForFilename(const std::string& path) const {
  if (path.empty()) return {};
  if (path[0] == '/') return isRegularFile(path) ? path : std::string();
  if (climbsOut(path)) return {};
  for (const auto& dir : searchPaths_) {
    std::string full = dir + path;
    if (isRegularFile(full)) return full;
  }
  std::string full = assetRoot_ + path;
  return isRegularFile(full) ? full : std::string();
}

bool FileUtils::isFileExist(const std::string& path) const { return !fullPathForFilename(path).empty(); }

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& path) const {
  const std::string full = fullPathForFilename(path);
  if (full.empty()) return {};
  std::ifstream in(full, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
  const auto bytes = getDataFromFile(path);
  return std::string(bytes.begin(), bytes.end());
}

void FileUtils::setWritablePath(const std::string& dir) {
  writablePath_ = withSlash(dir);
  std::error_code ec;
  fs::create_directories(writablePath_, ec);
  // The protected credential storage lives beside the app's other data.
  os::CredentialStore::getInstance().open(writablePath_);
}

}  // namespace engine
