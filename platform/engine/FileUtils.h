#pragma once
// Packaged assets and the app's writable folder.
// Asset paths are relative to the asset root (or one of the search paths); absolute paths are read as
// they stand. Reading never throws: a missing or unreadable file gives empty bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils* getInstance();

  // Folder the packaged assets are read from. Default: $GLIMMER_PACK_DIR, else the current folder.
  void setAssetRoot(const std::string& dir);
  const std::string& getAssetRoot() const { return assetRoot_; }

  // Extra folders searched before the asset root, most recent first.
  void addSearchPath(const std::string& dir);
  void clearSearchPaths() { searchPaths_.clear(); }

  // Full path of an existing file, or "" when it exists nowhere. A relative path that climbs out of
  // its root ("..") is never resolved.
  std::string fullPathForFilename(const std::string& path) const;
  bool isFileExist(const std::string& path) const;

  // Whole file, or empty when missing or unreadable.
  std::vector<uint8_t> getDataFromFile(const std::string& path) const;
  std::string getStringFromFile(const std::string& path) const;

  // The writable folder; always ends with "/" so names are appended directly.
  std::string getWritablePath() const { return writablePath_; }
  // Sets (and creates when missing) the writable folder.
  void setWritablePath(const std::string& dir);

 private:
  FileUtils();

  std::string assetRoot_;
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
};

}  // namespace engine
