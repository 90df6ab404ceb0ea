// Harvests through the whole progress chain, with the notifications in their order.
#include <gtest/gtest.h>

#include "data/DebugAidState.h"
#include "data/GameState.h"
#include "model/MorvilSlot.h"
#include "model/SurveyArea.h"
#include "tests/model/ModelTest.h"

namespace modeltest {
namespace {

using Calls = std::vector<std::string>;

class ProgressTest : public ModelTest {
 protected:
  SurveyAreaState& record(uint32_t id = 1) { return *state().getSurveyAreaStateCreateIfNotExist(id); }
  Calls harvest(uint32_t id) {
    bed_->observer->clear();
    area().harvested(id);
    return bed_->observer->calls;
  }
};

TEST_F(ProgressTest, OneHarvestThroughTheWholeChain) {
  bed_->open(1);
  for (uint32_t id : {1102u, 1103u, 1104u}) state().harvest(id);
  record().nutrients = 6;
  // 1101 is worth 4: level 2, whose key is 1101 itself (not yet earned); the area's last kind is found,
  // so the medal, rank 2 and the two areas it opens follow.
  EXPECT_EQ(harvest(1101), (Calls{"leveledUp 2 0", "gaugeLocked 2", "nutrientsRatio 0.000", "harvested 1101 5",
                                  "medal 1", "rankUp 2", "available 2", "available 3"}));
  EXPECT_EQ(record().level, 2u);
  EXPECT_EQ(state().drRank, 2u);
  EXPECT_TRUE(area().isCurrentLevelLocked());
  EXPECT_EQ(area().getLottery().getZvkRate(), 16 + 8);  // the rank's bonus is in force
  EXPECT_EQ(bed_->areaNode->shakes, 1);

  // Locked: harvests add nothing until the key creature earns its key bonus (third harvest of 1101),
  // which unlocks the gauge in that same harvest and counts its nutrients.
  EXPECT_EQ(harvest(1102), (Calls{"nutrientsRatio 0.000", "harvested 1102 12"}));
  EXPECT_EQ(record().nutrients, 0u);
  harvest(1101);
  EXPECT_EQ(harvest(1101), (Calls{"nutrientsRatio 0.200", "gaugeUnlocked 2", "harvested 1101 12"}));
  EXPECT_FALSE(area().isCurrentLevelLocked());
}

// Area 99's first level has no level-up: its gauge reads 0 whether it holds nutrients or not (0/0
// and n/0 are never sent).
TEST_F(ProgressTest, ALevelWithoutALevelUpHasAnEmptyGauge) {
  bed_->open(99);
  ASSERT_EQ(record(99).level, 1u);
  for (uint32_t nutrients : {0u, 3u}) {
    record(99).nutrients = nutrients;
    bed_->observer->clear();
    area().notifyNutrientsRatioChanged();
    EXPECT_EQ(bed_->observer->calls, (Calls{"nutrientsRatio 0.000"})) << nutrients;
    EXPECT_EQ(area().getNutrientsRatio(), 0.0f) << nutrients;
  }
}

TEST_F(ProgressTest, NutrientsAndLevels) {
  bed_->open(1);
  // One level per harvest; the excess is dropped.
  record().nutrients = 9;
  harvest(1102);
  EXPECT_EQ(record().level, 2u);
  EXPECT_EQ(record().nutrients, 0u);
  // The top level gathers nothing; its ratio is 0, never 0/0.
  record().level = 3;
  EXPECT_EQ(harvest(1102), (Calls{"nutrientsRatio 0.000", "harvested 1102 12"}));
  EXPECT_EQ(record().nutrients, 0u);
  // A record level past the list uses the last level's parameters.
  record().level = 7;
  area().setCurrentLevelParam();
  EXPECT_EQ(area().getLevelTable(), area().getParameters()->getData()->levels()->Get(2));
  EXPECT_EQ(area().getCurrentLevelKeyMorvil(), 0u);
}

TEST_F(ProgressTest, OrdinaryAndDriedCreaturesNeverBlockTheMedal) {
  bed_->open(1);
  for (uint32_t id : {1101u, 1102u, 1103u}) state().harvest(id);
  harvest(100);
  harvest(200);
  record().nutrients = 0;
  EXPECT_EQ(harvest(1104),
            (Calls{"nutrientsRatio 0.600", "harvested 1104 13", "medal 1", "rankUp 2", "available 2", "available 3"}));
}

TEST_F(ProgressTest, FirstZvkHarvestIssuesTheCardBeforeTheMedal) {
  bed_->open(1);
  for (uint32_t id : {1101u, 1102u, 1103u, 1104u}) state().harvest(id);
  const Calls calls = harvest(9001);
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[1], "harvested 9001 13");
  EXPECT_EQ(calls[2], "maikinExtra 9001");
  EXPECT_EQ(calls[3], "medal 1");
  EXPECT_EQ(state().zvkHarvestAreas.at(9001), 1u);
}

TEST_F(ProgressTest, CompletingTheLastKindEarnsTheTrophyAndTwoRanksAtOnce) {
  bed_->open(1);
  for (int i = 0; i < 8; ++i) state().harvest(1101);
  for (uint32_t id : {1102u, 1103u}) {
    for (int i = 0; i < 5; ++i) state().harvest(id);
  }
  for (int i = 0; i < 4; ++i) state().harvest(1104);
  record().flags |= SurveyAreaState::Medal;
  record(2).flags |= SurveyAreaState::Medal | SurveyAreaState::Trophy;
  // Not a first harvest: no medal try; the completion gives the trophy, 4 awards, ranks 2 and 3 at once.
  EXPECT_EQ(harvest(1104), (Calls{"nutrientsRatio 0.600", "harvested 1104 14", "trophy 1", "rankUp 3", "available 3",
                                  "available 4", "available 5"}));
  EXPECT_EQ(state().drRank, 3u);
}

// Enough awards for every rank: the rank stops at the table's last entry, which every later read uses.
TEST_F(ProgressTest, RankStopsAtTheLastEntryOfTheTable) {
  bed_->open(1);
  for (uint32_t id = 2000; id < 2500; ++id) record(id).flags |= SurveyAreaState::Medal | SurveyAreaState::Trophy;
  bed_->observer->clear();
  area().processRank();
  EXPECT_EQ(state().drRank, 5u);
  EXPECT_EQ(bed_->observer->calls, (Calls{"rankUp 5", "available 2", "available 3", "available 4", "available 5"}));
  bed_->observer->clear();
  area().processRank();
  EXPECT_EQ(state().drRank, 5u);
  EXPECT_TRUE(bed_->observer->calls.empty());
  EXPECT_EQ(area().getLottery().getZvkRate(), 16 + 32);
}

TEST_F(ProgressTest, RecheckAfterLoadingAwardsWhatDataMadeEarnable) {
  for (uint32_t id : {1101u, 1102u, 1103u, 1104u}) state().harvest(id);
  bed_->open(1);
  const Calls& calls = bed_->observer->calls;
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "loaded 1 sunny");
  EXPECT_EQ(calls[2], "medal 1");
  EXPECT_EQ(calls[3], "rankUp 2");
}

TEST_F(ProgressTest, LevelParameterRates) {
  bed_->open(1);
  struct Row {
    const char* name;
    int32_t food;
    int16_t debugRare, debugZvk;
    uint32_t bizarre, rank;
    int32_t rare, zvk;
  };
  const Row rows[] = {
      {"sunny, no food", -1, -1, -1, 0, 1, 400, 16},
      {"food bonus 32", 3, -1, -1, 0, 1, 432, 16},
      {"debug rare 900 caps at 824", -1, 900, -1, 0, 1, 824, 16},
      {"debug rare 0 is never", -1, 0, -1, 0, 1, 0, 16},
      {"debug zvk 0 is never", -1, -1, 0, 0, 1, 400, 0},
      {"debug zvk 1500 clamps", -1, -1, 1500, 0, 1, 400, 1024},
      {"bizarre area +2", -1, -1, -1, 1, 1, 400, 18},
      {"rank 2 bonus +8", -1, -1, -1, 0, 2, 400, 24},
      {"rank past the table reads the last entry", -1, -1, -1, 0, 99, 400, 48},
  };
  for (const Row& r : rows) {
    state().foodProperties = {0.0f, 0};
    if (r.food >= 0) area().feedFood(r.food);
    debugAid().rareRate = r.debugRare;
    debugAid().zvkRate = r.debugZvk;
    state().bizarreAreaParam.surveyAreaId = r.bizarre;
    state().drRank = r.rank;
    area().setCurrentLevelParam();
    EXPECT_EQ(area().getLottery().getRareRate(), r.rare) << r.name;
    EXPECT_EQ(area().getLottery().getZvkRate(), r.zvk) << r.name;
  }
}

TEST_F(ProgressTest, WeatherIndexIsReadWithinEachList) {
  state().weather = 5;  // drawn in an area with more weathers
  bed_->open(1);
  EXPECT_EQ(bed_->areaNode->loadedPath, "gr/survey/anim/sa0001/sa0001_02.bin");
  EXPECT_EQ(area().getCurrentWeatherName(), "rain");
  EXPECT_EQ(area().getMoldRate(), 128);
  EXPECT_EQ(area().getSlots()[0]->getEffectName(), "eff_drop");
  EXPECT_EQ(state().weather, 5u);
}

}  // namespace
}  // namespace modeltest
