#pragma once
// A playable sound of the audio kit: one sound of a bank, or a music file streamed from disk.

#include <string>
#include <utility>

namespace audio {

struct KitState;
class Bank;
class Mixer;

class Sound {
 public:
  // Sound `index` of `bank`; null before init, without a bank or for an index outside the bank.
  static Sound* newBankSound(Bank* bank, int index);
  // A stream of the file (packaged asset when fromAssets); null before init or when the file is missing.
  static Sound* newStreamSound(const std::string& path, bool fromAssets);

  // -1 repeats without end; 0 (the default) plays once.
  void setLoopCount(int count);
  int getLoopCount() const { return loopCount_; }
  // Routes the sound through `mixer` (the master mixer when null).
  void setMixer(Mixer* mixer);
  Mixer* getMixer() const;

  // Starts (or restarts) the sound; it counts as playing until stop().
  void play();
  void stop();
  bool isPlaying() const { return playing_; }

  // The bank sound's name, or the stream's path.
  const std::string& getName() const { return name_; }
  bool isStream() const { return bankId_ == 0; }
  // Bank id and index of a bank sound (0 and -1 for a stream).
  int getBankId() const { return bankId_; }
  int getBankIndex() const { return bankIndex_; }
  int id() const { return id_; }

  // Stops and frees the sound.
  void destroy();

 private:
  friend struct KitState;
  Sound(int id, std::string name, int bankId, int bankIndex, int mixerId)
      : id_(id), name_(std::move(name)), bankId_(bankId), bankIndex_(bankIndex), mixerId_(mixerId) {}
  int id_;
  std::string name_;
  int bankId_;
  int bankIndex_;
  int mixerId_;
  int loopCount_ = 0;
  bool playing_ = false;
};

}  // namespace audio
