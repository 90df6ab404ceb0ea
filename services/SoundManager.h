#pragma once
// The one place the game plays sound: streamed looping music chosen by file path, and short effects
// of one loaded bank chosen by name or by name hash, each through its own mixer ("bgm", "se") so
// their volumes are set apart. A thin layer over the audio kit; main thread only.
//
// Every operation does nothing, and every query answers 0, until initialize() has started the kit.
// Start order at launch: initialize(), loadBank(kSeBankPath), then update() every kUpdateInterval
// seconds under kUpdateScheduleKey; only then is the saved game (which sets the volumes) loaded.

#include "platform/audio/Audio.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qfglib {

inline constexpr const char* kSeBankPath = "audio/se/se_bank.ckb";
inline constexpr const char* kMapThemeBgmPath = "audio/bgm/bgm_map_theme.ogg";
// The music of a survey area: "audio/bgm/bgm_sa%04d.ogg" with the area id.
std::string surveyAreaBgmPath(uint32_t areaId);

inline constexpr const char* kUpdateScheduleKey = "SoundManager";
inline constexpr float kUpdateInterval = 0.016f;

// Effects the game plays by name.
inline constexpr std::string_view kSeSelect = "Select";        // a widget's decision
inline constexpr std::string_view kSeTelop = "Telop";          // a timed banner opens
inline constexpr std::string_view kSeMrvLand = "MrvLand";      // a creature lands
inline constexpr std::string_view kSeCryNormal = "CryNormal";  // a creature is touched
inline constexpr std::string_view kSeCryChild = "CryChild";
inline constexpr std::string_view kSeTurnPage = "TurnPage";    // a page of the collection book turns
inline constexpr std::string_view kSeStartGame = "StartGame";  // the title screen starts the game

// A kit mixer under the master mixer.
class Mixer {
 public:
  explicit Mixer(const std::string& name);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  void setVolume(float volume);
  float getVolume() const;
  audio::Mixer* kitMixer() const { return mixer_; }

 private:
  audio::Mixer* mixer_;
};

// One music file, streamed from the packaged assets and repeated without end.
class Bgm {
 public:
  explicit Bgm(const std::string& path);
  ~Bgm();
  Bgm(const Bgm&) = delete;
  Bgm& operator=(const Bgm&) = delete;

  // Attaches the stream to the mixer and starts it; nothing when the file did not open.
  void play(Mixer& mixer);
  const std::string& getPath() const { return path_; }
  bool isOpen() const { return sound_ != nullptr; }

 private:
  std::string path_;
  audio::Sound* sound_;
};

// One sound made from a bank.
class Se {
 public:
  explicit Se(audio::Sound* sound) : sound_(sound) {}
  ~Se();
  Se(const Se&) = delete;
  Se& operator=(const Se&) = delete;

  void play();

 private:
  audio::Sound* sound_;
};

// A loaded bank with its sounds indexed by name hash. Each effect gets one sound object, made on
// its first play and reused afterwards. A bank that did not load holds no sounds.
class Bank {
 public:
  explicit Bank(const std::string& path);
  // Destroys the cached sounds, then the kit bank.
  ~Bank();
  Bank(const Bank&) = delete;
  Bank& operator=(const Bank&) = delete;

  void play(Mixer& mixer, uint32_t hash);
  const std::string& getPath() const { return path_; }

 private:
  std::string path_;
  audio::Bank* bank_;
  std::unordered_map<uint32_t, int> index_;  // name hash -> sound index; on a collision the later sound
  std::unordered_map<uint32_t, std::unique_ptr<Se>> cache_;
};

class SoundManager {
 public:
  // The process's manager, built on first use with nothing started.
  static SoundManager& getInstance();

  SoundManager() = default;
  // When the kit was started: destroys the music, the bank with its sounds and both mixers, then
  // shuts the kit down.
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Starts the kit with the JNI environment and the host activity; the manager counts as started
  // only when the kit reports success. Nothing once started.
  void initialize();
  bool isInitialized() const { return initialized_; }

  void update();
  void suspend();
  void resume();

  // Makes the bank at `path` current; the previous bank and its sounds go after the new one is made.
  void loadBank(const std::string& path);

  // Plays the music file in a loop. The current music's path again does nothing, even when that
  // file failed to open. Otherwise the new file is opened before the old music is stopped.
  void playBgm(const std::string& path);
  void stopBgm();

  // Plays the current bank's sound with that name (or name hash) on "se"; nothing without a bank or
  // for a sound the bank lacks. Hot paths pass the hash.
  void playSe(std::string_view name);
  void playSe(uint32_t hash);
  // Told the name hash of every effect asked for through playSe, played or not (for tools that watch
  // the game); an empty function stops it.
  void setSeObserver(std::function<void(uint32_t hash)> observer) { seObserver_ = std::move(observer); }

  // 0 (silent) to 1.
  void setBgmVolume(float volume);
  void setSeVolume(float volume);
  float getBgmVolume() const;

 private:
  bool initialized_ = false;
  std::function<void(uint32_t)> seObserver_;
  std::unique_ptr<Bgm> music_;
  std::unique_ptr<Bank> bank_;
  std::unique_ptr<Mixer> bgmMixer_;
  std::unique_ptr<Mixer> seMixer_;
};

}  // namespace qfglib
