/*
 * Tracks an area's progress in flag bits and per-creature records. Records are created by harvest,
 * while the lookups go through find so that asking about a creature never adds one.
 */
#include "data/SurveyAreaState.h"

#include "data/MorvilKind.h"
#include "data/SurveyAreaListData.h"
#include "data/SurveyAreaParamDataCache.h"

SurveyAreaState::SurveyAreaState(uint32_t areaId) : id(areaId), flags(New) {
  if (SurveyAreaListData::getInstance()->getPrice(areaId) != 0) {
    // Added to New, so an area with a price starts with flags 8 + 4 = 12.
    flags |= Locked;
  }
}

bool SurveyAreaState::harvest(uint32_t morvilId) {
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(morvilId);
  if (entry == nullptr || morvilkind::isZvk(entry)) {
    return false;
  }
  // Indexing creates a missing record with its new bit set and count 0. A first harvest thus
  // leaves count 1 and returns true, and later ones also return true until identify clears the
  // bit.
  MorvilHarvestState& record = morvilHarvestStates[morvilId];
  record.count += 1;
  return (record.flags & MorvilHarvestState::NewFlag) != 0;
}

bool SurveyAreaState::isNewMorvil(uint32_t morvilId) const {
  auto found = morvilHarvestStates.find(morvilId);
  return found != morvilHarvestStates.end() && (found->second.flags & MorvilHarvestState::NewFlag) != 0;
}

void SurveyAreaState::identify(uint32_t morvilId) {
  auto found = morvilHarvestStates.find(morvilId);
  if (found != morvilHarvestStates.end()) {
    found->second.flags &= ~MorvilHarvestState::NewFlag;
  }
}

bool SurveyAreaState::isNewMorvilAvailable() const {
  for (const auto& [morvilId, record] : morvilHarvestStates) {
    if ((record.flags & MorvilHarvestState::NewFlag) != 0) {
      return true;
    }
  }
  return false;
}

bool SurveyAreaState::isLevelMaximum() const {
  const auto* data = SurveyAreaParamDataCache::getInstance()->getData(id);
  return data != nullptr && level == data->getMaximumLevel();
}
