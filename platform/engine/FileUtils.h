#pragma once
// Packaged assets and the app's writable folder.
// Asset paths are relative to the search paths (most recently added first) and then the asset root;
// absolute paths are read as they stand. A relative path that climbs out of its root ("..") is never
// resolved. Reading never throws: a missing or unreadable file gives empty bytes.
// Thread-safe: workers (asynchronous texture loads) may read while the main thread configures.

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils* getInstance();

  // Folder the packaged assets are read from. Default: $GLIMMER_PACK_DIR, else the current folder.
  void setAssetRoot(const std::string& dir);
  std::string getAssetRoot() const;

  // Extra folders searched before the asset root, most recently added first. A relative folder is
  // taken inside the asset root.
  void addSearchPath(const std::string& dir);
  void setSearchPaths(const std::vector<std::string>& dirs);  // in search order
  std::vector<std::string> getSearchPaths() const;            // in search order, each ending with "/"
  void clearSearchPaths();

  // Full path of an existing file, or "" when it exists nowhere.
  std::string fullPathForFilename(const std::string& path) const;
  bool isFileExist(const std::string& path) const;

  // Whole file, or empty when missing or unreadable (with a notice on stderr while pop-up notices are on).
  std::vector<uint8_t> getDataFromFile(const std::string& path) const;
  std::string getStringFromFile(const std::string& path) const;

  // Whether a file that cannot be read is reported; on by default. Loaders that probe for optional
  // files switch it off around the probe.
  void setPopupNotify(bool notify);
  bool isPopupNotify() const;

  // The writable folder; always ends with "/" so names are appended directly.
  std::string getWritablePath() const;
  // Sets (and creates when missing) the writable folder; the protected credential storage follows it.
  void setWritablePath(const std::string& dir);

  // Writes a whole file at a full path by atomic replace; false when it fails (the old file stays).
  bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
  bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
  // Removes a file at a full path; false when there was none or it cannot be removed.
  bool removeFile(const std::string& fullPath) const;

 private:
  FileUtils();

  mutable std::shared_mutex mutex_;
  std::string assetRoot_;
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
  bool popupNotify_ = true;
};

}  // namespace engine
