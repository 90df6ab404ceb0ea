/*
 * Looks creatures up by id in the loaded table and reads their survey thresholds, with null
 * entries accepted by both static helpers.
 */
#include "data/MorvilData.h"

MorvilData* MorvilData::getInstance() {
  static MorvilData* instance = new MorvilData("gd/mv.bin");
  return instance;
}

MorvilData::MorvilData(const std::string& path) : buffer_(path) {}

const GameData::Morvil::MorvilEntry* MorvilData::getMorvilEntry(uint32_t id) const {
  const auto* root = buffer_.root<GameData::Morvil::Root>();
  if (!root || !root->entries()) return nullptr;
  // Bisection relies on the entries being stored in ascending id order.
  return root->entries()->LookupByKey(id);
}

std::array<uint8_t, 6> MorvilData::getSurveyThresholds(const GameData::Morvil::MorvilEntry* entry) {
  const auto* t = entry ? entry->threshold() : nullptr;
  // The empty braces value-initialise the array, giving six zeros rather than indeterminate bytes.
  if (!t) return {};
  return {t->stage1(), t->stage2(), t->stage3(), t->stage4(), t->stage5(), t->stage6()};
}

bool MorvilData::isKeyMorvil(const GameData::Morvil::MorvilEntry* entry) {
  return entry && entry->threshold() && entry->threshold()->stage1() != 0;
}
