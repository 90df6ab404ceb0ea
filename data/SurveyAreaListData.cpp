/*
 * Answers questions about survey areas straight from the loaded table, without building an index
 * of its own. The name, price and rank getters go through findEntry, which gives null both for a
 * missing table and for an unknown id, so each getter needs just one check before choosing its
 * fallback.
 */
#include "data/SurveyAreaListData.h"

#include "data/LocalizeManager.h"

// The struct is laid directly over the file's bytes, so a different size would misread the
// positions.
static_assert(sizeof(GameData::SurveyAreaList::MapPosition) == 8, "MapPosition is 8 bytes in the file");

SurveyAreaListData* SurveyAreaListData::getInstance() {
  static SurveyAreaListData* instance = new SurveyAreaListData("gd/sl.bin");
  return instance;
}

SurveyAreaListData::SurveyAreaListData(const std::string& path) : buffer_(path) {}

const GameData::SurveyAreaList::Root* SurveyAreaListData::getData() const {
  return buffer_.root<GameData::SurveyAreaList::Root>();
}

const GameData::SurveyAreaList::SurveyAreaEntry* SurveyAreaListData::findEntry(uint32_t id) const {
  const auto* root = getData();
  if (!root || !root->entries()) return nullptr;
  // LookupByKey is a binary search: entries out of ascending id order in the file could be missed.
  return root->entries()->LookupByKey(id);
}

std::vector<uint32_t> SurveyAreaListData::getSurveyAreaIds() const {
  std::vector<uint32_t> ids;
  const auto* root = getData();
  if (!root || !root->entries()) return ids;
  ids.reserve(root->entries()->size());
  for (const auto* entry : *root->entries()) ids.push_back(entry->id());
  return ids;
}

std::string SurveyAreaListData::getSurveyAreaName(uint32_t id, const std::string& code) const {
  const auto* entry = findEntry(id);
  if (!entry) return {};
  return LocalizeManager::getInstance()->getLocalizedString(entry->name(), code);
}

uint32_t SurveyAreaListData::getPrice(uint32_t id) const {
  const auto* entry = findEntry(id);
  // The fallback differs from 0, so a caller can tell an unknown id from an area with no price.
  return entry ? entry->price() : kNotListed;
}

uint32_t SurveyAreaListData::getRequiredDrRank(uint32_t id) const {
  const auto* entry = findEntry(id);
  return entry ? entry->requiredDrRank() : kNotListed;
}
