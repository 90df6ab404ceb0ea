/*
 * Moves the volumes and the language between the save image and the running game in two stages.
 * deserialize checks and stores them and raises read_; apply pushes them out later, and only if a
 * read has succeeded since initialize. When saving, the language is pulled from LocalizeManager,
 * while the volumes are packed as the fields hold them.
 */
#include "data/PreferencesState.h"

#include <algorithm>
#include <cmath>

#include "data/LocalizeManager.h"
#include "data/MsgpackFields.h"

namespace {

PreferencesState::SoundVolumeTarget* soundTarget = nullptr;

constexpr uint32_t kLangTypeCount = 4;

// NaN is tested first because std::clamp would hand it back unchanged: both of its comparisons
// come out false.
float clampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// The unsigned cast folds both bounds into one test: -1 becomes 4294967295, fails it and gives 0.
int32_t validLangType(int64_t type) {
  return static_cast<uint32_t>(type) < kLangTypeCount ? static_cast<int32_t>(type) : PreferencesState::DefaultLangType;
}

}  // namespace

void PreferencesState::setSoundVolumeTarget(SoundVolumeTarget* target) { soundTarget = target; }

void PreferencesState::initialize() {
  bgmVolume = DefaultVolume;
  seVolume = DefaultVolume;
  langType = DefaultLangType;
  read_ = false;
}

bool PreferencesState::serialize(GameState::Packer& packer) {
  langType = validLangType(static_cast<int64_t>(LocalizeManager::getInstance()->getLangType()));
  try {
    msgfields::packRecord(packer, bgmVolume, seVolume, langType);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool PreferencesState::deserialize(MsgpackReader& reader) {
  // Locals receive the record, so a throw partway through leaves the fields untouched.
  float bgm = bgmVolume;
  float se = seVolume;
  int32_t lang = langType;
  try {
    const auto read = reader.readObject([&](MsgpackReader& r) { msgfields::readRecord(r, bgm, se, lang); });
    if (read != MsgpackReader::Outcome::Read) return false;
  } catch (const std::exception&) {
    return false;
  }
  bgmVolume = clampVolume(bgm);
  seVolume = clampVolume(se);
  langType = validLangType(lang);
  read_ = true;
  return true;
}

void PreferencesState::apply() {
  if (!read_) return;
  if (soundTarget != nullptr) {
    soundTarget->setBgmVolume(bgmVolume);
    soundTarget->setSeVolume(seVolume);
  }
  LocalizeManager::getInstance()->setLangType(static_cast<LocalizeManager::LangType>(langType));
}
