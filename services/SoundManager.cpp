/*
 * Plays music and effects through the audio kit, whose raw objects are wrapped in classes that
 * destroy them. initialize() starts the kit and makes the two mixers; after that playBgm replaces
 * the current Bgm on one mixer, while playSe looks a name hash up in the current Bank, which makes
 * and keeps a Se per sound on the other. Teardown runs the other way round: sounds and bank,
 * mixers, then the kit.
 */
#include "services/SoundManager.h"

#include "platform/java/JniHelper.h"
#include "services/NameHash.h"

#include <cstdio>

namespace qfglib {

// Ids are padded to four digits and longer ones printed in full: 7 gives
// "audio/bgm/bgm_sa0007.ogg". Even a ten-digit id needs just 31 bytes with the terminator, so the
// buffer can't cut it.
std::string surveyAreaBgmPath(uint32_t areaId) {
  char path[48];
  std::snprintf(path, sizeof path, "audio/bgm/bgm_sa%04u.ogg", static_cast<unsigned>(areaId));
  return path;
}

// --- Mixer ---

Mixer::Mixer(const std::string& name) : mixer_(audio::Mixer::newMixer(name, audio::Mixer::masterMixer())) {}

Mixer::~Mixer() {
  if (mixer_ != nullptr) mixer_->destroy();
}

void Mixer::setVolume(float volume) {
  if (mixer_ != nullptr) mixer_->setVolume(volume);
}

float Mixer::getVolume() const { return mixer_ != nullptr ? mixer_->getVolume() : 0.0f; }

// --- Bgm ---

Bgm::Bgm(const std::string& path) : path_(path), sound_(audio::Sound::newStreamSound(path, true)) {
  if (sound_ != nullptr) sound_->setLoopCount(-1);
}

Bgm::~Bgm() {
  if (sound_ == nullptr) return;
  sound_->stop();
  sound_->destroy();
}

void Bgm::play(Mixer& mixer) {
  if (sound_ == nullptr) return;
  sound_->setMixer(mixer.kitMixer());
  sound_->play();
}

// --- Se ---

Se::~Se() {
  // No null check: Bank::play builds a Se only from a sound the kit did return.
  sound_->stop();
  sound_->destroy();
}

void Se::play() { sound_->play(); }

// --- Bank ---

Bank::Bank(const std::string& path) : path_(path), bank_(audio::Bank::loadBank(path, true, true)) {
  // index_ stays empty here, so play() finds nothing and never hands the null bank to the kit.
  if (bank_ == nullptr) return;
  for (int i = 0; i < bank_->soundCount(); ++i) index_[nameHash(bank_->soundName(i))] = i;
}

Bank::~Bank() {
  // Members are destroyed after this body, so without the explicit clear the sounds would outlive
  // the bank they were made from.
  cache_.clear();
  if (bank_ != nullptr) bank_->destroy();
}

void Bank::play(Mixer& mixer, uint32_t hash) {
  if (const auto cached = cache_.find(hash); cached != cache_.end()) {
    // The sound keeps the mixer of its first play; `mixer` is not applied again.
    cached->second->play();
    return;
  }
  const auto found = index_.find(hash);
  if (found == index_.end()) return;
  audio::Sound* sound = audio::Sound::newBankSound(bank_, found->second);
  if (sound == nullptr) return;
  sound->setMixer(mixer.kitMixer());
  auto& se = cache_[hash];
  se = std::make_unique<Se>(sound);
  se->play();
}

// --- SoundManager ---

SoundManager& SoundManager::getInstance() {
  // The kit's own state is made first so that it outlives the manager, whose destruction at exit
  // shuts the kit down.
  [[maybe_unused]] static const bool kitState = audio::isInitialized();
  static SoundManager instance;
  return instance;
}

SoundManager::~SoundManager() {
  if (!initialized_) return;
  // The resets are explicit because members would otherwise be destroyed after this body, when the
  // kit has already shut down.
  music_.reset();
  bank_.reset();
  bgmMixer_.reset();
  seMixer_.reset();
  audio::shutdown();
}

void SoundManager::initialize() {
  if (initialized_) return;
  if (!audio::init(engine::JniHelper::getEnv(), engine::JniHelper::getActivity())) return;
  // Set only after the kit has started and followed by both mixers, so methods that check it use
  // the mixers without a null check. A failed start leaves it false and can be tried again.
  initialized_ = true;
  bgmMixer_ = std::make_unique<Mixer>("bgm");
  seMixer_ = std::make_unique<Mixer>("se");
}

void SoundManager::update() {
  if (initialized_) audio::update();
}

void SoundManager::suspend() {
  if (initialized_) audio::suspend();
}

void SoundManager::resume() {
  if (initialized_) audio::resume();
}

void SoundManager::loadBank(const std::string& path) {
  if (!initialized_) return;
  bank_ = std::make_unique<Bank>(path);
}

void SoundManager::playBgm(const std::string& path) {
  if (!initialized_) return;
  if (music_ != nullptr && music_->getPath() == path) return;
  // The new file is opened first; the assignment then stops and destroys the old music.
  music_ = std::make_unique<Bgm>(path);
  music_->play(*bgmMixer_);
}

void SoundManager::stopBgm() {
  if (initialized_) music_.reset();
}

void SoundManager::playSe(std::string_view name) { playSe(nameHash(name)); }

void SoundManager::playSe(uint32_t hash) {
  if (seObserver_) seObserver_(hash);
  if (initialized_ && bank_ != nullptr) bank_->play(*seMixer_, hash);
}

void SoundManager::setBgmVolume(float volume) {
  if (initialized_) bgmMixer_->setVolume(volume);
}

void SoundManager::setSeVolume(float volume) {
  if (initialized_) seMixer_->setVolume(volume);
}

float SoundManager::getBgmVolume() const { return initialized_ ? bgmMixer_->getVolume() : 0.0f; }

}  // namespace qfglib
