#pragma once
// The player's settings, saved as the extra block "PRFS": music and effect volumes and the language.
// A load stores them; they reach the sound volumes and the language manager once the whole image has
// been read (apply).

#include <cstdint>

#include "data/GameState.h"

class PreferencesState final : public GameState::IExtraState {
 public:
  static constexpr uint32_t Tag = 0x53465250;  // "PRFS"
  static constexpr int32_t DefaultLangType = 0;
  static constexpr float DefaultVolume = 0.5f;

  // Where loaded volumes go: the sound manager, which lives above the data layer and installs itself.
  class SoundVolumeTarget {
   public:
    virtual ~SoundVolumeTarget() = default;
    virtual void setBgmVolume(float volume) = 0;
    virtual void setSeVolume(float volume) = 0;
  };
  // The caller keeps ownership; nullptr: loaded volumes are only stored.
  static void setSoundVolumeTarget(SoundVolumeTarget* target);

  uint32_t tag() const override { return Tag; }
  void initialize() override;
  // Takes the language manager's current type first (0 when outside 0..3); [bgm, se, lang].
  bool serialize(GameState::Packer& packer) override;
  // False when there is no object or it does not convert (nothing stored then). Otherwise volumes
  // clamped to 0..1 (NaN 0) and a language outside 0..3 read as 0, stored only.
  bool deserialize(MsgpackReader& reader) override;
  // The read volumes to the sound target, the language to the language manager; nothing when the
  // image had no block.
  void apply() override;

  float bgmVolume = DefaultVolume;  // 0..1
  float seVolume = DefaultVolume;   // 0..1
  int32_t langType = DefaultLangType;

 private:
  bool read_ = false;  // deserialize stored values since the last initialize
};
