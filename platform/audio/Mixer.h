#pragma once
// A mixer of the audio kit: a named volume stage under a parent mixer (the master mixer at the top).

#include <string>
#include <utility>

namespace audio {

struct KitState;
class Mixer {
 public:
  // The kit's top mixer; null before init. It cannot be destroyed.
  static Mixer* masterMixer();
  // A new mixer under `parent` (the master mixer when null); null before init.
  static Mixer* newMixer(const std::string& name, Mixer* parent);

  // Volume 0 (silent) to 1; stored as given, 1 at creation.
  void setVolume(float volume);
  float getVolume() const { return volume_; }
  const std::string& getName() const { return name_; }
  Mixer* getParent() const;
  int id() const { return id_; }

  // Frees the mixer; sounds routed through it fall back to the master mixer. Ignored for the master.
  void destroy();

 private:
  friend struct KitState;
  Mixer(int id, std::string name, int parentId) : id_(id), name_(std::move(name)), parentId_(parentId) {}
  int id_;
  std::string name_;
  int parentId_;
  float volume_ = 1.0f;
};

}  // namespace audio
