// The game day with its weather and bizarre area, and the area's update by wall-clock time.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "data/DebugAidState.h"
#include "data/GameState.h"
#include "model/Mold.h"
#include "model/MorvilSlot.h"
#include "model/SurveyArea.h"
#include "tests/model/ModelTest.h"

namespace modeltest {
namespace {

using Calls = std::vector<std::string>;

using AreaTest = ModelTest;

TEST_F(AreaTest, NewGameDayDrawsWeatherAndBizarreArea) {
  bed_->open(1);
  state().weather = 1;
  state().jiiOtasukeParam.useCount = 5;
  state().updateDayDate = 0;
  state().drRank = 2;
  bed_->observer->clear();
  EXPECT_TRUE(bed_->model->tryToChangeWeather());
  // Rain has weight 0: a new day is always sunny.
  EXPECT_EQ(state().weather, 0u);
  ASSERT_GE(bed_->observer->calls.size(), 1u);
  EXPECT_EQ(bed_->observer->calls[0], "weather 0");
  EXPECT_EQ(state().jiiOtasukeParam.useCount, 0);
  EXPECT_TRUE(state().bizarreAreaParam.isDecided);
  EXPECT_EQ(state().bizarreAreaParam.surveyAreaId, 1u);  // the only unlocked area
  EXPECT_EQ(bed_->observer->calls.back(), "bizarre 1");
  EXPECT_EQ(state().updateDayDate, kStartSeconds);
  EXPECT_FALSE(bed_->model->tryToChangeWeather());
  // 2026-05-11 04:00 local (UTC+9) is 2026-05-10 19:00 UTC, 7 hours after the start.
  bed_->away(7 * 3600 - 1);
  EXPECT_FALSE(bed_->model->tryToChangeWeather());
  bed_->away(1);
  EXPECT_TRUE(bed_->model->tryToChangeWeather());
}

TEST_F(AreaTest, RankOneHasNoBizarreArea) {
  bed_->open(1);
  state().updateDayDate = 0;
  bed_->observer->clear();
  EXPECT_TRUE(area().processDay());
  EXPECT_EQ(state().bizarreAreaParam.surveyAreaId, 0u);
  EXPECT_TRUE(state().bizarreAreaParam.isDecided);
  for (const auto& call : bed_->observer->calls) EXPECT_NE(call.rfind("bizarre", 0), 0u);
}

TEST_F(AreaTest, BizarreAreaComesFromTheUnfinishedAreas) {
  bed_->open(1);
  state().drRank = 3;
  for (uint32_t id : {2u, 3u, 4u}) state().createSurveyAreaState(id);
  state().getSurveyAreaState(3)->flags |= SurveyAreaState::Locked;
  state().getSurveyAreaState(2)->flags |= SurveyAreaState::Medal | SurveyAreaState::Trophy;
  std::map<uint32_t, int> picks;
  for (int i = 0; i < 3000; ++i) ++picks[area().decideBizarreArea()];
  // Area 1 (no trophy) has its own 20 % roll; locked area 3 never comes; area 2 is only in list C.
  EXPECT_EQ(picks.count(3), 0u);
  EXPECT_EQ(picks.count(0), 0u);
  EXPECT_GT(picks[1], 600);
  EXPECT_GT(picks[4], 600);
  EXPECT_GT(picks[2], 0);
  EXPECT_LT(picks[2], picks[4]);
}

TEST_F(AreaTest, WeatherSwap) {
  bed_->open(1);
  bed_->observer->clear();
  const int64_t day = state().updateDayDate = 12345;
  area().swapWeather();
  EXPECT_EQ(state().weather, 1u);
  EXPECT_EQ(area().getMoldRate(), 128);
  area().swapWeather();
  EXPECT_EQ(state().weather, 0u);
  state().weather = 2;
  area().swapWeather();
  EXPECT_EQ(state().weather, 0u);
  EXPECT_EQ(bed_->observer->calls, (Calls{"weather 1", "weather 1", "weather 1"}));
  EXPECT_EQ(state().updateDayDate, day);
}

// An area with a single weather has nothing to swap to: the index stays and nobody is told.
TEST_F(AreaTest, WeatherSwapWithASingleWeatherChangesNothing) {
  bed_->open(97);
  for (uint32_t weather : {0u, 1u}) {
    state().weather = weather;
    bed_->observer->clear();
    area().swapWeather();
    EXPECT_EQ(state().weather, weather);
    EXPECT_TRUE(bed_->observer->calls.empty());
    EXPECT_EQ(area().getCurrentWeatherName(), "sunny");
  }
}

TEST_F(AreaTest, UpdateStepsByWallClockTime) {
  bed_->open(1);
  RecordingObserver& o = *bed_->observer;
  struct Row {
    const char* name;
    double away;
    float food;
    int steps;
  };
  // Area 1 with the first food: interval 12 - 2 = 10 s, chunks of 1 s while food lasts.
  const Row rows[] = {
      {"short gap", 0.05, 0.0f, 1},
      {"an hour without food", 3600.0, 0.0f, 61},
      {"100 s with food", 100.0, 900.0f, 101},
      {"food runs out after 5 s", 125.0, 5.0f, 5 + 2 + 1},
      {"too long: 10000 chunks", 1.0e6, 0.0f, 10001},
  };
  for (const Row& r : rows) {
    state().foodProperties = {r.food, 0};
    area().update(0.0f);  // settle the last update time
    o.foodCalls = 0;
    bed_->away(r.away);
    area().update(1.0f / 60.0f);
    EXPECT_EQ(o.foodCalls, r.steps) << r.name;
  }
  // A clock set back gives 0, not a negative step.
  bed_->clock.advanceSeconds(-86400.0);
  o.foodCalls = 0;
  area().update(1.0f / 60.0f);
  EXPECT_EQ(o.foodCalls, 1);
  // The time scale multiplies what passed.
  debugAid().timeScale = 2;
  state().foodProperties = {0.0f, 0};
  area().update(0.0f);
  o.foodCalls = 0;
  bed_->away(1800.0);
  area().update(0.0f);
  EXPECT_EQ(o.foodCalls, 61);
}

// A saved last-update time from a damaged save, however far out, gives a bounded replay.
TEST_F(AreaTest, SavedUpdateTimeFarOutsideTheClock) {
  bed_->open(1);
  RecordingObserver& o = *bed_->observer;
  struct Row {
    int64_t saved;
    int steps;
  };
  const Row rows[] = {
      {std::numeric_limits<int64_t>::max(), 1},      // in the future: nothing to replay
      {std::numeric_limits<int64_t>::min(), 10001},  // long ago: the whole replay, the rest dropped
  };
  for (const Row& r : rows) {
    state().lastUpdateDate = r.saved;
    area().loadSurveyArea(1);
    o.foodCalls = 0;
    area().update(1.0f / 60.0f);
    EXPECT_EQ(o.foodCalls, r.steps) << r.saved;
    area().stateWillSave(state());
    EXPECT_EQ(state().lastUpdateDate, kStartSeconds) << r.saved;
  }
}

TEST_F(AreaTest, FoodSpawningAndDrying) {
  bed_->open(1);
  // No food: nothing grows or spawns however long.
  bed_->away(100000.0);
  bed_->frame();
  EXPECT_EQ(area().getSpawnableSlotsIndexes().size(), 8u);
  // Feeding replaces what is left.
  area().feedFood(1);
  EXPECT_FLOAT_EQ(area().getFood().getRemainingTime(), 3600.0f);
  EXPECT_EQ(area().getLottery().getRareRate(), 408);
  area().feedFood(0);
  EXPECT_FLOAT_EQ(area().getFood().getRemainingTime(), 900.0f);
  area().feedFood(9);  // refused
  EXPECT_FLOAT_EQ(area().getFood().getRemainingTime(), 900.0f);
  // An empty area with food spawns on the very next step, even a step of 0 s.
  area().updateNormalSub(0.0f, 0.0f, false);
  EXPECT_EQ(area().getSpawnableSlotsIndexes().size(), 7u);
  // 900 s of food fill every slot and grow them up; then the dryer dries one every 300 s after 600 s.
  bed_->away(900.0);
  bed_->frame();
  EXPECT_FALSE(area().getFood().hasFood());
  int adults = 0;
  for (const auto& s : area().getSlots()) adults += s->isMorvilHarvestable() ? 1 : 0;
  EXPECT_GT(adults, 0);
  const auto dried = [&] {
    int n = 0;
    for (const auto& s : area().getSlots()) n += s->getMorvilState() == GameObject::kStateDry ? 1 : 0;
    return n;
  };
  const int before = dried();
  bed_->away(597.0);
  bed_->frame();
  EXPECT_EQ(dried(), before);
  bed_->away(4.0);
  bed_->frame();
  EXPECT_EQ(dried(), std::min(before + 1, adults + before));
}

TEST_F(AreaTest, FirstPlantingAndGrandpasHelp) {
  bed_->open(1);
  area().spawnInitialMorvils();
  int planted = 0;
  for (const auto& s : area().getSlots()) {
    if (s->getMorvilState() == GameObject::kStateNone) continue;
    ++planted;
    EXPECT_EQ(s->getMorvilState(), GameObject::kStateEarlyToAdult);
    EXPECT_EQ(s->getMorvil()->getMorvilId(), 100);
  }
  EXPECT_EQ(planted, 8);  // fewer than 10 free slots: all of them
  EXPECT_EQ(area().getLastUpdateMicros(), bed_->clock.nowMicros());

  // Fourteen free slots or more: ten are planted.
  bed_->close();
  state().morvilStates.clear();
  bed_->open(98);
  area().spawnInitialMorvils();
  EXPECT_EQ(area().getSpawnableSlotsIndexes().size(), area().getSlots().size() - 10);

  bed_->close();
  state().morvilStates.clear();
  bed_->open(1);
  const uint8_t before = state().getOtasukeCount();
  bed_->model->useOtasuke();
  for (const auto& s : area().getSlots()) EXPECT_NE(s->getMorvilState(), GameObject::kStateNone);
  EXPECT_EQ(state().getOtasukeCount(), before + 1);
}

TEST_F(AreaTest, AutosaveEveryThirtySecondsUnlessHarvesting) {
  bed_->open(1);
  const std::filesystem::path saved = writablePath() + "ghsa.bin";
  bed_->frames(1790, 1.0f / 60.0f);
  EXPECT_FALSE(std::filesystem::exists(saved));
  put(0, GameObject::kStateAdult);
  bed_->slot(0).tap();
  // Past 30 s while the creature is harvested and in the air: no save until it has landed.
  while (bed_->slot(0).isMorvilHarvesting()) {
    EXPECT_FALSE(std::filesystem::exists(saved));
    bed_->frame();
  }
  EXPECT_GT(SurveyArea::getAutosaveAccumulator(), 30.0f);
  bed_->frame();
  EXPECT_TRUE(std::filesystem::exists(saved));
  EXPECT_LT(SurveyArea::getAutosaveAccumulator(), 0.1f);
  // Replanting mode gathers nothing; the accumulator is kept across modes and never above 60.
  SurveyArea::setAutosaveAccumulator(59.0f);
  bed_->model->enterReplantingMode();
  bed_->frames(10);
  EXPECT_FLOAT_EQ(SurveyArea::getAutosaveAccumulator(), 59.0f);
  bed_->model->leaveReplantingMode();
}

}  // namespace
}  // namespace modeltest
