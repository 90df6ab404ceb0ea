#pragma once
// The key-value store: text and bool values by key, kept in memory and written to "UserDefault.kv" in
// the writable folder by flush() (atomic replace), so a restart sees flushed values and loses the rest.
// The store follows the file utilities' writable folder: when that changes, it reads the new folder's
// file on the next call. A bool reads back as text "true" / "false", and text "true" reads as true.
// Main thread only: a call from any other thread is a programming error; it is logged, counted
// (os::offMainThreadCalls) and refused (reads give the default, writes are dropped).

#include "platform/os/MainThread.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class UserDefault {
 public:
  static UserDefault* getInstance();

  static constexpr const char* kFileName = "UserDefault.kv";

  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  void setStringForKey(const std::string& key, const std::string& value);
  void setBoolForKey(const std::string& key, bool value);
  void deleteValueForKey(const std::string& key);
  // Writes every value to the file; false (and the file as it was) when writing fails or the values
  // are too large to read back (over 16 MiB).
  bool flush();

  // Simulated restart: forgets the values in memory; the next call reads the file again.
  void reload();

  // Operations: "getString", "getBool", "setString", "setBool", "delete", "flush".
  using Call = os::StoreCall;
  std::vector<Call> getCalls() const { return calls_.calls(); }
  void clearCalls() { calls_.clear(); }

 private:
  UserDefault() = default;

  bool enter(const char* op, const std::string& key);
  void load(const std::string& folder);
  // Reads the stored file into `out`. False when it exists but cannot be read (a passing fault such as
  // running out of file handles); a missing or damaged file reads as no values.
  bool readStored(std::map<std::string, std::string>& out) const;

  std::string folder_;  // folder the values were read from; empty until the first call
  bool loaded_ = false;
  bool unreadable_ = false;  // the stored file was there but could not be read: never overwrite it blindly
  std::map<std::string, std::string> values_;
  std::set<std::string> deletedUnread_;  // keys deleted while the stored file was unreadable
  os::StoreCallLog calls_;
};

}  // namespace engine
