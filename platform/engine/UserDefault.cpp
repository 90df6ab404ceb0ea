/*
 * Keeps string pairs in memory and writes them to one file on flush(). Each read, write, delete or
 * flush first passes enter(), which refuses other threads and loads the file when nothing is
 * loaded or the writable folder has changed. A file that exists but can't be read sets
 * unreadable_; from then on deletions are noted, and flush() merges this run's changes into the
 * stored values before it writes.
 */
#include "platform/engine/UserDefault.h"

#include "platform/engine/FileUtils.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/MainThread.h"
#include "platform/os/StringMapCodec.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// File: magic, format version, then the map (os::appendStringMap).
constexpr char kMagic[4] = {'G', 'H', 'K', 'V'};
constexpr uint8_t kFormatVersion = 1;
// Upper bound on the file; the store holds a handful of short texts.
constexpr size_t kMaxFileSize = 16 << 20;

bool decode(const std::vector<uint8_t>& bytes, std::map<std::string, std::string>& values) {
  // The size test comes first, as the comparisons after it read bytes 0 to 4.
  if (bytes.size() < 5 || std::memcmp(bytes.data(), kMagic, 4) != 0 || bytes[4] != kFormatVersion) return false;
  return os::decodeStringMap(bytes, 5, values);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
  // Never deleted, so the store can still be used while static objects are being destroyed.
  static UserDefault* instance = new UserDefault();
  return instance;
}

bool UserDefault::enter(const char* op, const std::string& key) {
  const bool onMain = os::checkMainThread("UserDefault");
  // Recorded before the refusal, so the log shows calls from other threads too.
  calls_.record(op, key, !onMain);
  if (!onMain) return false;
  const std::string folder = FileUtils::getInstance()->getWritablePath();
  // Loading replaces values_, so changes not flushed before a folder change are lost.
  if (!loaded_ || folder != folder_) load(folder);
  return true;
}

void UserDefault::load(const std::string& folder) {
  folder_ = folder;
  // Set even when the read fails: later gets and sets don't retry it, but flush() does.
  loaded_ = true;
  values_.clear();
  deletedUnread_.clear();
  unreadable_ = !readStored(values_);
}

bool UserDefault::readStored(std::map<std::string, std::string>& out) const {
  const std::string path = folder_ + kFileName;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    // No file yet is the normal first start and counts as a successful read of nothing.
    if (errno == ENOENT) return true;
    std::fprintf(stderr, "UserDefault: cannot read %s (%s); keeping it\n", path.c_str(), std::strerror(errno));
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buf[4096];
  size_t n = 0;
  // Stops once the limit is passed, so an oversized file costs at most one buffer beyond it.
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() <= kMaxFileSize) {
    bytes.insert(bytes.end(), buf, buf + n);
  }
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError) {
    std::fprintf(stderr, "UserDefault: cannot read %s; keeping it\n", path.c_str());
    return false;
  }
  if (bytes.size() > kMaxFileSize || !decode(bytes, out)) {
    std::fprintf(stderr, "UserDefault: %s is damaged; starting with no stored values\n", path.c_str());
    // Decoding may have filled in some entries before it failed.
    out.clear();
  }
  return true;
}

void UserDefault::reload() { loaded_ = false; }

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
  if (!enter("getString", key)) return defaultValue;
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
  if (!enter("getBool", key)) return defaultValue;
  const auto it = values_.find(key);
  // Stored text other than "true" gives false, not the default.
  return it == values_.end() ? defaultValue : it->second == "true";
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
  if (enter("setString", key)) values_[key] = value;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
  if (enter("setBool", key)) values_[key] = value ? "true" : "false";
}

void UserDefault::deleteValueForKey(const std::string& key) {
  if (!enter("delete", key)) return;
  values_.erase(key);
  if (unreadable_) deletedUnread_.insert(key);
}

bool UserDefault::flush() {
  if (!enter("flush", {})) return false;
  if (unreadable_) {
    // What is on disk was never read: read it now and keep what this run has not changed.
    std::map<std::string, std::string> stored;
    if (!readStored(stored)) return false;
    // Deletions go before this run's values, so a key deleted and then set again keeps its new
    // value. Stored a=1, b=2, c=3 with b deleted and a set to 9 gives a=9, c=3.
    for (const auto& key : deletedUnread_) stored.erase(key);
    for (auto& [key, value] : values_) stored[key] = std::move(value);
    values_ = std::move(stored);
    deletedUnread_.clear();
    // values_ is now complete, so a flush that fails below can be repeated without merging again.
    unreadable_ = false;
  }
  std::vector<uint8_t> out(kMagic, kMagic + 4);
  out.push_back(kFormatVersion);
  os::appendStringMap(out, values_);
  const std::string path = folder_ + kFileName;
  if (out.size() > kMaxFileSize) {
    // A file the next start would not read back: keep the one on disk.
    std::fprintf(stderr, "UserDefault: values too large to store (%zu bytes, at most %zu)\n", out.size(), kMaxFileSize);
    return false;
  }
  if (os::writeFileAtomically(path, out, 0600)) return true;
  std::fprintf(stderr, "UserDefault: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace engine
