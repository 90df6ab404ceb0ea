/*
 * Folds an area's rare creature ids with the creature table and the survey records; nothing is
 * kept between calls, so results follow the game state. The found and finished counts share one
 * loop and differ only in their test, while the total counts bare ids.
 */
#include "model/SurveyAreaUtils.h"

#include <algorithm>
#include <vector>

#include "data/GameState.h"
#include "data/MorvilData.h"
#include "data/SurveyAreaParamDataCache.h"

namespace SurveyAreaUtils {
namespace {

std::vector<uint32_t> rareIds(uint32_t areaId) {
  const SurveyAreaParamData* data = SurveyAreaParamDataCache::getInstance()->getData(areaId);
  // Unknown areas give an empty list, so counts and progress come out as 0.
  return data ? data->getRareMorvilIds() : std::vector<uint32_t>();
}

template <class Pred>
uint32_t countWithEntry(uint32_t areaId, Pred pred) {
  uint32_t n = 0;
  for (uint32_t id : rareIds(areaId)) {
    if (!MorvilData::getInstance()->getMorvilEntry(id)) continue;
    const MorvilSurveyState* survey = GameState::getInstance()->getMorvilSurveyState(id);
    if (survey && pred(*survey)) ++n;
  }
  return n;
}

}  // namespace

uint32_t getNumberOfRareMorvils(uint32_t areaId) { return static_cast<uint32_t>(rareIds(areaId).size()); }

uint32_t getNumberOfFoundRareMorvils(uint32_t areaId) {
  return countWithEntry(areaId, [](const MorvilSurveyState& s) { return s.count > 0; });
}

uint32_t getNumberOfFinishedRareMorvils(uint32_t areaId) {
  return countWithEntry(
      areaId, [](const MorvilSurveyState& s) { return s.surveyProgress >= MorvilSurveyState::CompleteProgress; });
}

float getSurveyProgress(uint32_t areaId) {
  double total = 0.0;
  double done = 0.0;
  for (uint32_t id : rareIds(areaId)) {
    const auto* entry = MorvilData::getInstance()->getMorvilEntry(id);
    if (!entry) continue;
    // Without a threshold the creature weighs nothing in either sum.
    const uint32_t last = entry->threshold() ? entry->threshold()->stage6() : 0;
    total += last;
    if (const MorvilSurveyState* survey = GameState::getInstance()->getMorvilSurveyState(id)) {
      // Capped so extra harvests can't make up for another creature: counts 30 and 0 with stage 6
      // at 20 each give 20 / 40, 50 percent.
      done += std::min(survey->count, last);
    }
  }
  if (done < 1.1920929e-7 || total <= 0.0) return 0.0f;
  return static_cast<float>(done / total * 100.0);
}

}  // namespace SurveyAreaUtils
