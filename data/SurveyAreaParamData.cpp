/*
 * Reads one area's parameter file and answers queries about its morvils and levels. The
 * constructor gathers the key morvil ids of all levels once into a sorted list, which isKeyMorvil
 * then searches; the other queries go to the table on each call. Without a table they fall back to
 * empty results or 0.
 */
#include "data/SurveyAreaParamData.h"

#include <algorithm>
#include <cstdio>

static_assert(sizeof(GameData::SurveyAreaParam::EnvParam) == 28, "EnvParam is 28 bytes in the file");
static_assert(sizeof(GameData::SurveyAreaParam::SlotColor) == 3, "SlotColor is 3 bytes in the file");

std::unique_ptr<SurveyAreaParamData> SurveyAreaParamData::loadData(uint32_t areaId) {
  char path[64];
  // Pads the id to four digits: area 7 reads "gd/sa/sap0007.bin". Even a ten-digit id fits the
  // buffer.
  std::snprintf(path, sizeof path, "gd/sa/sap%04u.bin", areaId);
  return std::make_unique<SurveyAreaParamData>(path);
}

SurveyAreaParamData::SurveyAreaParamData(const std::string& path) : buffer_(path) {
  const auto* root = getData();
  if (!root || !root->levels()) return;
  for (const auto* level : *root->levels()) {
    // Both the level-up table and its id may be absent; has_value keeps a missing id from being
    // recorded as a real one.
    const auto* levelUp = level->levelUp();
    if (levelUp && levelUp->keyMorvilId().has_value()) keyMorvilIds_.push_back(*levelUp->keyMorvilId());
  }
  // Sorting comes first because std::unique drops only adjacent repeats and isKeyMorvil's binary
  // search needs the order: 5, 2, 5 becomes 2, 5, 5 and then 2, 5.
  std::sort(keyMorvilIds_.begin(), keyMorvilIds_.end());
  keyMorvilIds_.erase(std::unique(keyMorvilIds_.begin(), keyMorvilIds_.end()), keyMorvilIds_.end());
}

const GameData::SurveyAreaParam::Root* SurveyAreaParamData::getData() const {
  return buffer_.root<GameData::SurveyAreaParam::Root>();
}

std::vector<uint32_t> SurveyAreaParamData::getMorvilIds() const {
  // The two fixed ids lead the list and are returned even when the file gives no rare ones.
  std::vector<uint32_t> ids = {kNormalMorvilId, kDryMorvilId};
  const auto rare = getRareMorvilIds();
  ids.insert(ids.end(), rare.begin(), rare.end());
  return ids;
}

std::vector<uint32_t> SurveyAreaParamData::getRareMorvilIds() const {
  const auto* root = getData();
  if (!root || !root->levels() || root->levels()->size() == 0) return {};
  // Only the first level's rare ids are consulted, hence the check for an empty level list above.
  const auto* rateData = root->levels()->Get(0)->rareRateData();
  if (!rateData || !rateData->ids()) return {};
  return std::vector<uint32_t>(rateData->ids()->begin(), rateData->ids()->end());
}

bool SurveyAreaParamData::isKeyMorvil(uint32_t id) const {
  return std::binary_search(keyMorvilIds_.begin(), keyMorvilIds_.end(), id);
}

std::string SurveyAreaParamData::getMorvilIndexName(uint32_t id) const {
  const auto* root = getData();
  if (!root || !root->index()) return {};
  const auto* entry = root->index()->LookupByKey(id);
  if (!entry) return {};
  char label[32];
  // Prefix "A" and number 7 give "A-07"; a label over 31 characters is cut to fit.
  std::snprintf(label, sizeof label, "%s-%02u", root->indexPrefix() ? root->indexPrefix()->c_str() : "",
                entry->number());
  return label;
}

uint32_t SurveyAreaParamData::getMaximumLevel() const {
  const auto* root = getData();
  return root && root->levels() ? root->levels()->size() : 0;
}
