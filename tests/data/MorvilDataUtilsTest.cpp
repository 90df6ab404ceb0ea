/*
 * Checks how creature ids become picture paths and index names, and how lists of ids are filtered.
 * The path cases depend on their arguments alone and run as a plain table. The filter cases first
 * write survey and harvest records into the game state of the fixture, and the filters then read
 * them from there, so the records must be in place before each call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MorvilDataUtils.h"
#include "tests/data/StateTestSupport.h"

namespace {

using statetest::GameStateTest;

TEST(MorvilDataUtilsTest, PicturePaths) {
  const std::string survey = "gr/morvil/img/survey/mrvs_";
  const std::string book = "gr/morvil/img/library/mrvl_";
  // The id picks the form of the name. Ids below 100 give no path; 100 to 199 use area and variant
  // (0001_1006_02); 200 to 299 use the area only (0002_1025). The higher ids split into hundreds
  // and remainder: 1203 gives 0012_03. An area without its own picture falls back to 0001, as area
  // 3 does for id 100, and 1002 has one for id 100 but not for 250.
  struct Row {
    MorvilDataUtils::MorvilTextureType type;
    uint32_t id, area;
    int32_t variant;
    std::string path;
  } rows[] = {{0, 0, 1, 1, ""},
              {0, 50, 1, 1, ""},
              {0, 100, 3, 2, survey + "0001_0001_02.webp"},
              {0, 100, 1006, 2, survey + "0001_1006_02.webp"},
              {1, 100, 1002, 7, book + "0001_1002_07.webp"},
              {0, 199, 1025, 1, survey + "0001_1025_01.webp"},
              {0, 250, 1002, 1, survey + "0002_0001.webp"},
              {0, 200, 1025, 1, survey + "0002_1025.webp"},
              {1, 1203, 5, 1, book + "0012_03.webp"},
              {2, 9001, 5, 1, book + "0090_01.webp"}};
  for (const Row& r : rows) {
    EXPECT_EQ(MorvilDataUtils::getMorvilTexturePath(r.type, r.id, r.area, r.variant), r.path) << r.id << " " << r.area;
  }
}

TEST_F(GameStateTest, FiltersKeepOrderAndNeedTheirBonus) {
  GameState& s = state();
  auto record = [&](uint32_t id, uint32_t flags) {
    MorvilSurveyState survey(id);
    survey.flags = flags;
    s.morvilSurveyStates[id] = survey;
  };
  record(1102, 0);                                                                // no bonus
  record(1103, MorvilSurveyState::BonusLicense);                                  // favourite only
  record(1104, MorvilSurveyState::BonusLicense | MorvilSurveyState::BonusHeart);  // both
  // Deliberately out of numeric order: {1104, 1103} below can only come from keeping the order of
  // the input, not from walking a sorted record map.
  const std::vector<uint32_t> ids = {1104, 1101, 1102, 1103};                     // 1101 never harvested

  using F = MorvilDataUtils::Filter;
  EXPECT_EQ(MorvilDataUtils::filterMorvilIds(ids, F::Browse), ids);
  EXPECT_EQ(MorvilDataUtils::filterMorvilIds(ids, F::Favorite), (std::vector<uint32_t>{1104, 1103}));
  EXPECT_EQ(MorvilDataUtils::filterMorvilIds(ids, F::Figure), (std::vector<uint32_t>{1104}));

  // Per area: no record means nothing, even for browsing; filters 1 and 2 need a harvest record there.
  EXPECT_TRUE(MorvilDataUtils::filterMorvilIdsWithSurveyAreaId(ids, 2, F::Browse).empty());
  // An empty harvest record is enough. 1103 now passes Favorite in area 1, while 1104 has the
  // bonus but no harvest there. Figure gives nothing, since 1103 lacks BonusHeart. at() throws if
  // the fixture has no area 1.
  s.surveyAreaStates.at(1).morvilHarvestStates[1103] = {};
  EXPECT_EQ(MorvilDataUtils::filterMorvilIdsWithSurveyAreaId(ids, 1, F::Browse), ids);
  EXPECT_EQ(MorvilDataUtils::filterMorvilIdsWithSurveyAreaId(ids, 1, F::Favorite), (std::vector<uint32_t>{1103}));
  EXPECT_TRUE(MorvilDataUtils::filterMorvilIdsWithSurveyAreaId(ids, 1, F::Figure).empty());
}

TEST_F(GameStateTest, IndexNames) {
  // The number is the id's last two digits, 1103 giving 03, and areas 1 and 2 give the letters A
  // and B. For 9002 the prefix is the same in areas 1 and 3.
  EXPECT_EQ(MorvilDataUtils::getMorvilIndexName(1103, 1), "A-03");
  EXPECT_EQ(MorvilDataUtils::getMorvilIndexName(1202, 2), "B-02");
  EXPECT_EQ(MorvilDataUtils::getMorvilIndexName(100, 1), "");
  EXPECT_EQ(MorvilDataUtils::getMorvilIndexName(9002, 1), "ZVK-02");
  EXPECT_EQ(MorvilDataUtils::getMorvilIndexName(9002, 3), "ZVK-02");
  EXPECT_EQ(MorvilDataUtils::getMorvilIndexName(424242, 1), "");
}

}  // namespace
