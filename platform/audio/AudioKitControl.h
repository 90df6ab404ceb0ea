#pragma once
// Test and host control of the audio kit stand-in: failure switches, the call log, live objects.
//
// Log entries (object arguments are ids; a factory's last argument is the id it made, 0 for none):
//   init(envGiven, activityGiven, ok)   update()   suspend()   resume()   shutdown()
//   loadBank(path, fromAssets, synchronous, bankId)   Bank::destroy(bankId, liveSoundsOfBank)
//   newBankSound(bankId, index, soundId)   newStreamSound(path, fromAssets, soundId)
//   Sound::setLoopCount(soundId, count)   Sound::setMixer(soundId, mixerId)   Sound::play(soundId)
//   Sound::stop(soundId)   Sound::destroy(soundId)
//   newMixer(name, parentId, mixerId)   Mixer::setVolume(mixerId, volume)   Mixer::destroy(mixerId)
// Queries (counts, names, volumes, states) are not logged.

#include "platform/java/CallLog.h"

#include <string>

namespace audio {

class Bank;
class Mixer;
class Sound;

class AudioKitControl {
 public:
  // Back to a kit that was never started: every object freed, log cleared, switches off.
  static void reset();

  // The next init calls fail (the game then runs silent).
  static void setInitFails(bool fails);

  static const standin::CallLog& log();
  static void clearLog();

  // Live objects by id (null when destroyed or never made).
  static Bank* bank(int id);
  static Sound* sound(int id);
  static Mixer* mixer(int id);
  // Live mixer by name (the first made), or null.
  static Mixer* mixerNamed(const std::string& name);
  static int liveBanks();
  static int liveSounds();
  static int liveMixers();  // the master mixer included
};

}  // namespace audio
