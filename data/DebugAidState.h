#pragma once
// Developer values, saved as the extra block "DBAS". Inert at their defaults; nothing in the game
// writes them, they come only from a loaded image.

#include <cstdint>

#include "data/GameState.h"

class DebugAidState final : public GameState::IExtraState {
 public:
  static constexpr uint32_t Tag = 0x53414244;  // "DBAS"

  uint32_t tag() const override { return Tag; }
  void initialize() override;
  // [timeScale, rareRate, zvkRate, bannerMode, displayStats]
  bool serialize(GameState::Packer& packer) override;
  // False when there is no object, it is not an array or a present field does not convert.
  bool deserialize(MsgpackReader& reader) override;

  uint16_t timeScale = 1;  // factor on every simulated time span of the survey area
  int16_t rareRate = -1;   // 0 or more replaces the rare lottery rate
  int16_t zvkRate = -1;    // 0 or more replaces the ZVK lottery rate
  int8_t bannerMode = -1;  // not -1: 0 hides the banner ad, other values show it
  bool displayStats = false;
};
