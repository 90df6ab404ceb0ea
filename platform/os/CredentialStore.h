#pragma once
// Protected storage for application credentials (account ids, tokens, restore codes).
// Values live in memory until commit(), which seals them with AES-256-GCM into "credentials.sealed";
// the 256-bit key lives in a separate file, "credentials.key", readable by the owner only (0600) —
// our stand-in for the platform key store. A key file that others may read is refused, never used.
// Values are never logged; the call log holds operation, key name and thread only.
// Main thread only: calls from elsewhere are refused (see os::checkMainThread).

#include "platform/os/MainThread.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace os {

class CredentialStore {
 public:
  static CredentialStore& getInstance();

  static constexpr const char* kSealedFileName = "credentials.sealed";
  static constexpr const char* kKeyFileName = "credentials.key";

  // Points the store at its folders (the key folder defaults to `folder`) and forgets what it holds in
  // memory; the sealed file is read on the next call. The engine's file utilities point it at the
  // writable folder.
  void open(const std::string& folder, const std::string& keyFolder = "");
  const std::string& folder() const { return folder_; }

  // The value stored under `key`; nullopt when there is none (an empty value is a value).
  std::optional<std::string> get(const std::string& key);
  void set(const std::string& key, const std::string& value);
  void remove(const std::string& key);
  // Seals every value to disk (atomic replace); false when there is no folder, no usable key, the
  // values are too large to read back (over 1 MiB sealed), or the write fails. Uncommitted changes are
  // lost on restart.
  bool commit();

  // Simulated restart: forgets what is in memory; the next call reads the sealed file again.
  void reload();

  // Operations: "get", "set", "remove", "commit".
  using Call = os::StoreCall;
  std::vector<Call> calls() const { return calls_.calls(); }
  void clearCalls() { calls_.clear(); }

 private:
  CredentialStore() = default;

  bool enter(const char* op, const std::string& key);
  void loadIfNeeded();
  bool loadKey(bool create);
  std::string sealedPath() const { return folder_ + kSealedFileName; }
  std::string keyPath() const { return keyFolder_ + kKeyFileName; }

  std::string folder_;
  std::string keyFolder_;
  bool loaded_ = false;
  std::map<std::string, std::string> values_;
  std::vector<uint8_t> key_;
  StoreCallLog calls_;
};

}  // namespace os
