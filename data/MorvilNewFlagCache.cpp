/*
 * Answers whether an area has an unviewed creature, recomputing from the saved records only after
 * an entry was marked dirty. Entries are created on first use, and a harvest can set the answer
 * directly without a recount.
 */
#include "data/MorvilNewFlagCache.h"

#include "data/DrRankData.h"
#include "data/GameState.h"
#include "data/ZvkSurveyAreaId.h"

bool NewCache::read(const GameState& state) {
  if (isDirty) {
    // The reset must precede updateCache, because the ZVK branch there writes value only when it
    // finds something new; without it an old true would stick.
    value = false;
    updateCache(state);
    isDirty = false;
  }
  return value;
}

MorvilNewFlagCache::MorvilNewCache::MorvilNewCache(uint32_t areaId) : surveyAreaId(areaId) {
  if (areaId == ZvkSurveyAreaId) {
    zvkIds = DrRankData::getInstance()->getZvkIds();
  }
}

void MorvilNewFlagCache::MorvilNewCache::updateCache(const GameState& state) {
  if (surveyAreaId == ZvkSurveyAreaId) {
    for (uint32_t id : zvkIds) {
      const MorvilSurveyState* survey = state.getMorvilSurveyState(id);
      // A member without a survey record does not count as new.
      if (survey != nullptr && !survey->hasFlag(MorvilSurveyState::Viewed)) {
        value = true;
        return;
      }
    }
    return;
  }
  const SurveyAreaState* area = state.getSurveyAreaState(surveyAreaId);
  value = area != nullptr && area->isNewMorvilAvailable();
}

MorvilNewFlagCache::MorvilNewCache& MorvilNewFlagCache::getSurveyAreaCache(uint32_t areaId) {
  auto found = entries_.find(areaId);
  if (found == entries_.end()) {
    found = entries_.emplace(areaId, MorvilNewCache(areaId)).first;
  }
  return found->second;
}

bool MorvilNewFlagCache::isNewMorvilAvailableIn(const GameState& state, uint32_t areaId) {
  return getSurveyAreaCache(areaId).read(state);
}

void MorvilNewFlagCache::setNewMorvilFlag(uint32_t areaId) {
  MorvilNewCache& entry = getSurveyAreaCache(areaId);
  entry.value = true;
  // Clean, so the next read returns this true instead of recomputing it.
  entry.isDirty = false;
}

void MorvilNewFlagCache::setDirtyFlag(uint32_t areaId) { getSurveyAreaCache(areaId).isDirty = true; }
