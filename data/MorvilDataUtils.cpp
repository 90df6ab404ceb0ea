/*
 * Joins creature ids with the tables and the saved game to give labels, filtered id lists and
 * picture paths. Both list filters share one test on the survey flags, and the area version adds a
 * harvest check. The picture path is built from the hundreds part of the id, which chooses one of
 * three file name patterns.
 */
#include "data/MorvilDataUtils.h"

#include <algorithm>
#include <cstdio>

#include "data/DrRankData.h"
#include "data/GameState.h"
#include "data/MorvilKind.h"
#include "data/SurveyAreaParamDataCache.h"

namespace {

// Browse passes before the record is looked up, so it also keeps creatures that have no survey
// record; the other filters drop those.
bool passesFlagFilter(const GameState& state, uint32_t morvilId, MorvilDataUtils::Filter filter) {
  if (filter == MorvilDataUtils::Browse) return true;
  const MorvilSurveyState* survey = state.getMorvilSurveyState(morvilId);
  if (survey == nullptr) return false;
  const auto needed =
      filter == MorvilDataUtils::Favorite ? MorvilSurveyState::BonusLicense : MorvilSurveyState::BonusHeart;
  return survey->hasFlag(needed);
}

template <typename... Args>
std::string format(const char* pattern, Args... args) {
  char buffer[64];
  // snprintf returns the length the full text would have had, which can exceed the buffer. Capping
  // it at 63 keeps the copy inside the 64 bytes and leaves out the terminating zero.
  const int length = std::snprintf(buffer, sizeof buffer, pattern, args...);
  if (length <= 0) return std::string();
  return std::string(buffer, std::min(static_cast<size_t>(length), sizeof buffer - 1));
}

}  // namespace

std::string MorvilDataUtils::getMorvilIndexName(uint32_t morvilId, uint32_t areaId) {
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(morvilId);
  if (entry == nullptr) return "";
  // This test comes before the area lookup, so a label from the rank table leaves the cached area
  // as it was.
  if (morvilkind::isZvk(entry)) return DrRankData::getInstance()->getMorvilIndexName(morvilId);
  const auto* data = SurveyAreaParamDataCache::getInstance()->getData(areaId);
  return data != nullptr ? data->getMorvilIndexName(morvilId) : "";
}

std::vector<uint32_t> MorvilDataUtils::filterMorvilIds(const std::vector<uint32_t>& ids, Filter filter) {
  const GameState& state = *GameState::getInstance();
  std::vector<uint32_t> kept;
  for (uint32_t id : ids) {
    if (passesFlagFilter(state, id, filter)) kept.push_back(id);
  }
  return kept;
}

std::vector<uint32_t> MorvilDataUtils::filterMorvilIdsWithSurveyAreaId(const std::vector<uint32_t>& ids,
                                                                       uint32_t areaId, Filter filter) {
  const GameState& state = *GameState::getInstance();
  const SurveyAreaState* area = state.getSurveyAreaState(areaId);
  std::vector<uint32_t> kept;
  if (area == nullptr) return kept;
  for (uint32_t id : ids) {
    // The harvest check is skipped for Browse, yet the area record itself is still required above.
    if (passesFlagFilter(state, id, filter) && (filter == Browse || area->isMorvilHarvested(id))) kept.push_back(id);
  }
  return kept;
}

std::string MorvilDataUtils::getMorvilTexturePath(MorvilTextureType type, uint32_t morvilId, uint32_t areaId,
                                                  int32_t variant) {
  // Integer division splits the id: 315 gives group 3, and the remainder 15 becomes the picture
  // number in the default case. Ids 1 to 99 give group 0 and have no picture.
  const uint32_t group = morvilId / 100;
  if (morvilId == 0 || group == 0) return "";
  const std::string prefix = type == SurveyTexture ? "gr/morvil/img/survey/mrvs_" : "gr/morvil/img/library/mrvl_";
  switch (group) {
    case 1:
      return prefix + getNormalMorvilTextureSubPath(areaId, variant);
    case 2:
      return prefix + getDryMorvilTextureSubPath(areaId);
    default:
      return prefix + getRareMorvilTextureSubPath(morvilId);
  }
}

std::string MorvilDataUtils::getNormalMorvilTextureSubPath(uint32_t areaId, int32_t variant) {
  // Just these three areas have their own pictures; the rest share those numbered 1. With variant
  // 2, area 1006 gives "0001_1006_02.webp" and area 1003 gives "0001_0001_02.webp".
  const bool ownPicture = areaId == 1002 || areaId == 1006 || areaId == 1025;
  return format("%04d_%04d_%02d.webp", 1, static_cast<int>(ownPicture ? areaId : 1), variant);
}

std::string MorvilDataUtils::getDryMorvilTextureSubPath(uint32_t areaId) {
  return format("%04d_%04d.webp", 2, areaId == 1025 ? 1025 : 1);
}

std::string MorvilDataUtils::getRareMorvilTextureSubPath(uint32_t morvilId) {
  return format("%04d_%02d.webp", static_cast<int>(morvilId / 100), static_cast<int>(morvilId % 100));
}
