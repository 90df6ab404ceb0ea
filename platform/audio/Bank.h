#pragma once
// A sound bank of the audio kit. The stand-in's bank file is text: the first line
// "GLIMMER-SOUNDBANK 1", then one sound name a line, in bank order.

#include <string>
#include <utility>
#include <vector>

namespace audio {

struct KitState;
class Bank {
 public:
  // Loads a bank file from the packaged assets (fromAssets) or from a file path. Null before init, or
  // when the file is missing or not a bank. Loading always completes before the call returns.
  static Bank* loadBank(const std::string& path, bool fromAssets, bool synchronous);

  int soundCount() const { return static_cast<int>(names_.size()); }
  // Name of sound i, or null outside 0..soundCount()-1.
  const char* soundName(int i) const;
  const std::string& getPath() const { return path_; }
  int id() const { return id_; }

  // Frees the bank. Sounds made from it should be destroyed first; the log notes how many were not.
  void destroy();

 private:
  friend struct KitState;
  Bank(int id, std::string path, std::vector<std::string> names)
      : id_(id), path_(std::move(path)), names_(std::move(names)) {}
  int id_;
  std::string path_;
  std::vector<std::string> names_;
};

}  // namespace audio
