/*
 * Turns creature and area ids into Japanese names and logs them as Firebase events. The creature
 * events first look up the entry and stop without one, so no event carries an empty creature name
 * for a missing entry. sendFirstTimeEvent() works apart from the names and relies on the flags in
 * GameState.
 */
#include "services/AnalyticsUtils.h"

#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "data/MorvilData.h"
#include "data/SurveyAreaListData.h"
#include "platform/firebase/Analytics.h"

namespace qfglib {

namespace {

// The language of every name in analytics.
constexpr const char* kNameLanguage = "ja";
// The ordinary creature, reported without its name.
constexpr unsigned int kOrdinaryMorvilId = 100;

// Compared with entry->kind() in sendHarvestEvent(), so the numbers have to match the creature
// data.
enum MorvilKind { KindRare = 0, KindMutant = 1, KindZvk = 2 };

}  // namespace

std::optional<std::string> AnalyticsUtils::getMorvilName(unsigned int id) {
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(id);
  if (!entry) return std::nullopt;
  std::string name = LocalizeManager::getInstance()->getLocalizedString(entry->name(), kNameLanguage);
  // Id 203 gives the entry's name followed by "(3)", while 200 leaves the name bare.
  if (id % 100 != 0) name.append("(").append(std::to_string(id % 100)).append(")");
  return name;
}

std::string AnalyticsUtils::getSurveyAreaName(unsigned int areaId) {
  return SurveyAreaListData::getInstance()->getSurveyAreaName(areaId, kNameLanguage);
}

void AnalyticsUtils::sendSurveyAreaEvent(const std::string& eventName, unsigned int areaId) {
  firebase::analytics::LogEvent(eventName.c_str(), "sa_name", getSurveyAreaName(areaId).c_str());
}

void AnalyticsUtils::sendMorvilEvent(const std::string& eventName, unsigned int id) {
  const auto name = getMorvilName(id);
  if (!name) return;
  firebase::analytics::LogEvent(eventName.c_str(), "morvil_name", name->c_str());
}

void AnalyticsUtils::sendShareLicenseEvent(unsigned int id, unsigned int areaId) {
  const auto name = getMorvilName(id);
  if (!name) return;
  const std::string areaName = getSurveyAreaName(areaId);
  // The parameters are built from c_str() pointers, so both strings are locals that outlive the
  // LogEvent call.
  const firebase::analytics::Parameter parameters[] = {{"morvil_name", name->c_str()}, {"sa_name", areaName.c_str()}};
  firebase::analytics::LogEvent("share_license", parameters, 2);
}

void AnalyticsUtils::sendHarvestEvent(unsigned int id) {
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(id);
  if (!entry) return;
  // Tested after the entry lookup, so even creature 100 logs nothing without an entry.
  if (id == kOrdinaryMorvilId) {
    firebase::analytics::LogEvent("harvest_normal");
    return;
  }
  // Dereferencing is valid because getMorvilName() is empty only when the entry is missing, which
  // was ruled out above.
  const std::string name = *getMorvilName(id);
  switch (entry->kind()) {
    case KindRare:
      firebase::analytics::LogEvent("harvest_rare", "morvil_name", name.c_str());
      break;
    case KindMutant:
      firebase::analytics::LogEvent("harvest_mutant", "morvil_name", name.c_str());
      break;
    case KindZvk: {
      // Read at the moment of the call, so a harvest counts here only if the caller has already
      // recorded it in the game state.
      const int kinds = static_cast<int>(GameState::getInstance()->zvkHarvestAreas.size());
      const firebase::analytics::Parameter parameters[] = {{"morvil_name", name.c_str()}, {"kinds", kinds}};
      firebase::analytics::LogEvent("harvest_zvk", parameters, 2);
      break;
    }
    default:
      break;
  }
}

void AnalyticsUtils::sendFirstTimeEvent(flagtype::CommonFlag flag, const char* eventName) {
  GameState* state = GameState::getInstance();
  // Events that share a flag exclude each other: the first one logged silences the rest.
  if (state->isCommonFlagSet(flag)) return;
  firebase::analytics::LogEvent(eventName);
  state->setCommonFlag(flag);
}

}  // namespace qfglib
