/*
 * Answers each query from the FlatBuffers table that buffer_ keeps in memory, starting again from
 * its root. A missing table or entry gives an empty result.
 */
#include "data/DrRankData.h"

#include "data/LocalizeManager.h"

#include <algorithm>
#include <cstdio>

DrRankData* DrRankData::getInstance() {
  static DrRankData* instance = new DrRankData("gd/rk.bin");
  return instance;
}

DrRankData::DrRankData(const std::string& path) : buffer_(path) {}

std::string DrRankData::getMorvilIndexName(uint32_t id) const {
  const auto* root = buffer_.root<GameData::DrRank::Root>();
  if (!root || !root->zvkIndex()) return {};
  // A binary search, so the file must hold the index sorted by key.
  const auto* entry = root->zvkIndex()->LookupByKey(id);
  if (!entry) return {};
  char label[32];
  // Number 7 gives "ZVK-07" and 123 gives "ZVK-123".
  std::snprintf(label, sizeof label, "ZVK-%02u", entry->number());
  return label;
}

std::string DrRankData::getRankTitle(uint32_t rank) const {
  const auto* root = buffer_.root<GameData::DrRank::Root>();
  if (!root || !root->ranks() || root->ranks()->size() == 0) return {};
  // With 5 entries, rank 3 takes index 2, while rank 0 wraps round to the largest value and is cut
  // to 4. The empty check above keeps size() - 1 from wrapping too.
  const uint32_t index = std::min(rank - 1u, root->ranks()->size() - 1u);
  return LocalizeManager::getInstance()->getLocalizedString(root->ranks()->Get(index)->title(), "");
}

std::vector<uint32_t> DrRankData::getZvkIds() const {
  const auto* root = buffer_.root<GameData::DrRank::Root>();
  if (!root || !root->ranks() || root->ranks()->size() == 0) return {};
  const auto* rateData = root->ranks()->Get(0)->zvkRateData();
  if (!rateData || !rateData->ids()) return {};
  return std::vector<uint32_t>(rateData->ids()->begin(), rateData->ids()->end());
}
