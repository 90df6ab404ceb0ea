#pragma once
// The lottery of creature kinds: a ZVK-set creature, a rare creature of the area, or the ordinary
// creature with one of three looks. Rates are chances out of 1024; 0 means never (and rolls nothing).

#include <cstdint>
#include <vector>

#include "model/RandomUtils.h"

namespace GameData {
struct MorvilRateData;
}

// One drawn creature: variant 1..3 for the ordinary creature, 0 for a rare or ZVK pick.
struct MorvilDraw {
  int morvilId = 0;
  int variant = 0;
  bool operator==(const MorvilDraw&) const = default;
};

class LotteryMachine {
 public:
  static constexpr int NormalMorvilId = 100;

  void setRareRate(int32_t rate) { rareRate_ = rate; }
  void setZvkRate(int32_t rate) { zvkRate_ = rate; }
  int32_t getRareRate() const { return rareRate_; }
  int32_t getZvkRate() const { return zvkRate_; }

  // Copy the candidates and weights (none when the data is absent).
  void setRareRateData(const GameData::MorvilRateData* data);
  void setZvkRateData(const GameData::MorvilRateData* data);
  bool hasRareCandidates() const { return !rarePick_.empty(); }

  // ZVK roll first, then the rare roll, else the ordinary creature. An empty candidate list gives the
  // ordinary creature instead of a pick.
  MorvilDraw drawMorvilId();
  // A rare pick (the creature hidden under a mold); the ordinary creature when there are no candidates.
  MorvilDraw drawRareMorvilId();

  // Draw counts, for tests that check which rolls were made.
  uint64_t zvkRollCount() const { return zvkRoll_.rollCount(); }
  uint64_t rareRollCount() const { return rareRoll_.rollCount(); }
  uint64_t variantRollCount() const { return variantRoll_.rollCount(); }

 private:
  MorvilDraw drawNormal();

  int32_t rareRate_ = 0;
  int32_t zvkRate_ = 0;
  RandomUtils::Dice<1, 1024> rareRoll_;
  RandomUtils::WeightedDice<int> rarePick_{{}, {}};
  RandomUtils::Dice<1, 1024> zvkRoll_;
  RandomUtils::WeightedDice<int> zvkPick_{{}, {}};
  RandomUtils::Dice<1, 3> variantRoll_;
};
