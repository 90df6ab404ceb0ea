#pragma once
// Analytics events that name a creature or a survey area. Names are always the Japanese texts,
// whatever the player's language; a creature variant (id % 100 != 0) gets "(" + id % 100 + ")".

#include "data/CommonFlag.h"

#include <optional>
#include <string>

namespace qfglib {

class AnalyticsUtils {
 public:
  // `eventName` with the string parameter "sa_name".
  static void sendSurveyAreaEvent(const std::string& eventName, unsigned int areaId);
  // `eventName` with the string parameter "morvil_name"; nothing for a creature without an entry.
  static void sendMorvilEvent(const std::string& eventName, unsigned int id);
  // "share_license" with "morvil_name" and "sa_name"; nothing for a creature without an entry.
  static void sendShareLicenseEvent(unsigned int id, unsigned int areaId);
  // Creature 100: "harvest_normal" without parameters. Otherwise by the entry's kind: 0
  // "harvest_rare", 1 "harvest_mutant" (with "morvil_name"), 2 "harvest_zvk" (with "morvil_name" and
  // the integer "kinds", the number of ZVK kinds ever harvested); nothing for another kind or no entry.
  static void sendHarvestEvent(unsigned int id);

  // `eventName` without parameters unless the game state's common flag is set; then sets the flag, so the
  // event is logged once per saved game.
  static void sendFirstTimeEvent(flagtype::CommonFlag flag, const char* eventName);

  // The creature's name for analytics, or none without an entry.
  static std::optional<std::string> getMorvilName(unsigned int id);
  // The area's Japanese name; "" for an unlisted area.
  static std::string getSurveyAreaName(unsigned int areaId);
};

}  // namespace qfglib
