/*
 * Draws a creature kind through up to two rate-gated rolls, falling back to the ordinary creature
 * with a random look. The rate tables are unpacked into weighted dice beforehand, so they are not
 * read during a draw.
 */
#include "model/LotteryMachine.h"

#include <algorithm>

#include "common_generated.h"

namespace {

// Three ids with two weights give the third id weight 0. Absent data replaces earlier candidates
// with none.
void fill(RandomUtils::WeightedDice<int>& pick, const GameData::MorvilRateData* data) {
  std::vector<int> ids;
  std::vector<double> weights;
  if (data && data->ids()) {
    const auto* w = data->weights();
    for (flatbuffers::uoffset_t i = 0; i < data->ids()->size(); ++i) {
      ids.push_back(static_cast<int>(data->ids()->Get(i)));
      weights.push_back(w && i < w->size() ? w->Get(i) : 0.0);
    }
  }
  pick.setValuesAndWeights(std::move(ids), std::move(weights));
}

// Rate 256 wins on rolls 1 to 256, a quarter of them; -5 becomes 1, since only exactly 0 is off.
int clampRate(int32_t rate) { return std::clamp(rate, 1, 1024); }

}  // namespace

void LotteryMachine::setRareRateData(const GameData::MorvilRateData* data) { fill(rarePick_, data); }

void LotteryMachine::setZvkRateData(const GameData::MorvilRateData* data) { fill(zvkPick_, data); }

MorvilDraw LotteryMachine::drawMorvilId() {
  if (zvkRate_ != 0 && !zvkPick_.empty() && zvkRoll_.roll() <= clampRate(zvkRate_)) {
    return {zvkPick_.getRandomValue(), 0};
  }
  if (rareRate_ != 0 && rareRoll_.roll() <= clampRate(rareRate_)) {
    // Tested after the roll, unlike the ZVK list, so an empty rare list still counts a roll.
    if (rarePick_.empty()) return drawNormal();
    return {rarePick_.getRandomValue(), 0};
  }
  return drawNormal();
}

MorvilDraw LotteryMachine::drawRareMorvilId() {
  rareRoll_.roll();  // drawn and not used: it never exceeds 1024
  if (rarePick_.empty()) return drawNormal();
  return {rarePick_.getRandomValue(), 0};
}

MorvilDraw LotteryMachine::drawNormal() { return {NormalMorvilId, variantRoll_.roll()}; }
