// The facade, the survey progress helpers, the saved-data repair and a seeded determinism check.
#include <gtest/gtest.h>

#include <cstring>

#include "data/GameState.h"
#include "data/StateFileManager.h"
#include "model/Mold.h"
#include "model/MorvilSlot.h"
#include "model/SurveyArea.h"
#include "model/SurveyAreaUtils.h"
#include "tests/model/ModelTest.h"

namespace modeltest {
namespace {

class GameModelTest : public ModelTest {
 protected:
  // Records harvests straight in the game state, so no creature has to be grown or touched first.
  void harvestTimes(uint32_t id, int n) {
    for (int i = 0; i < n; ++i) state().harvest(id);
  }
};

TEST_F(GameModelTest, SurveyProgress) {
  EXPECT_EQ(SurveyAreaUtils::getNumberOfRareMorvils(1), 4u);
  EXPECT_FLOAT_EQ(SurveyAreaUtils::getSurveyProgress(1), 0.0f);
  EXPECT_FLOAT_EQ(SurveyAreaUtils::getSurveyProgress(99), 0.0f);  // no rare creatures at all
  harvestTimes(1101, 4);
  // 1102 goes past its last threshold of 5, so 5 of its 10 harvests count; the 4 of 1101 count in
  // full.
  harvestTimes(1102, 10);
  // Last thresholds 8, 5, 5, 5: (4 + 5) / 23.
  EXPECT_NEAR(SurveyAreaUtils::getSurveyProgress(1), 900.0f / 23.0f, 1e-4f);
  // Both creatures were harvested, but only 1102 has reached its last threshold.
  EXPECT_EQ(SurveyAreaUtils::getNumberOfFoundRareMorvils(1), 2u);
  EXPECT_EQ(SurveyAreaUtils::getNumberOfFinishedRareMorvils(1), 1u);
}

TEST_F(GameModelTest, ProgressOfOtherAreasLeavesTheLiveLevelTableAlone) {
  bed_->open(1);
  const auto* level = bed_->area().getLevelTable();
  for (uint32_t id : {2u, 3u, 1u, 5u}) SurveyAreaUtils::getSurveyProgress(id);
  EXPECT_EQ(level, bed_->area().getLevelTable());
  // Reading through the old pointer shows that the table's contents survived too, not just its
  // address.
  EXPECT_EQ(level->levelUp()->nutrientsToNextLevel(), 10u);
}

TEST_F(GameModelTest, DestroyedModelIsSkippedBySaves) {
  bed_->open(1);
  put(0, GameObject::kStateAdult);
  EXPECT_EQ(StateFileManager::getInstance()->saveState(), 0u);
  // The save collects a record for each of the eight slots, though only slot 0 was loaded by hand.
  EXPECT_EQ(state().morvilStates.size(), 8u);
  bed_->close();
  // Emptied first, so that any record found after the next save could only come from the closed
  // model.
  state().morvilStates.clear();
  EXPECT_EQ(StateFileManager::getInstance()->saveState(), 0u);
  EXPECT_TRUE(state().morvilStates.empty());
}

TEST_F(GameModelTest, AreaWithoutParameterFileLoadsEmpty) {
  testing::internal::CaptureStderr();
  bed_->open(4242);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("gd/sa/sap4242.bin"), std::string::npos);
  EXPECT_TRUE(bed_->area().getSlots().empty());
  // With no slots and no weather, each of these calls has nothing to work on and must still return
  // normally.
  bed_->area().feedFood(0);
  bed_->away(3600.0);
  bed_->frame();
  bed_->area().harvested(1102);
  bed_->area().swapWeather();
  EXPECT_EQ(bed_->area().getCurrentWeatherName(), "");
}

TEST_F(GameModelTest, RepairOfTheRenamedCreature) {
  struct Row {
    bool trophy;
    uint32_t count;
    uint32_t harvests;
  };
  // A trophy lifts the moved count to at least 50: 30 becomes 50 and 70 stays 70. Without one, 30
  // stays 30.
  for (const Row& r : {Row{true, 30, 50}, Row{false, 30, 30}, Row{true, 70, 70}}) {
    state().initialize();
    state().setSurveyAreaId(19);
    SurveyAreaState* record = state().createSurveyAreaState(19);
    record->morvilHarvestStates[96100] = {1, r.count};
    if (r.trophy) record->flags |= SurveyAreaState::Trophy;
    // The first record holds the old id in both id fields, the second only as its base id. Each
    // field is repaired by itself, so id 200 stays.
    state().morvilStates = {{4, 96100, 96100, 0, 0, 0.0f, 0.0f}, {7, 200, 96100, 0, 0, 0.0f, 0.0f}};
    bed_->model = std::make_unique<GameModel>();
    bed_->area().patchForKikanshaMorvilIssue(19);
    const MorvilSurveyState* repaired = state().getMorvilSurveyState(96101);
    ASSERT_NE(repaired, nullptr);
    EXPECT_EQ(repaired->count, r.harvests);
    EXPECT_EQ(record->morvilHarvestStates.at(96100).flags & 1u, 0u);  // marked viewed
    EXPECT_EQ(state().morvilStates[0].morvilId, 96101);
    EXPECT_EQ(state().morvilStates[1].morvilId, 200);
    EXPECT_EQ(state().morvilStates[1].baseMorvilId, 96101);
  }
  // Other areas, or an area without harvest records, are left alone.
  state().initialize();
  state().morvilStates = {{4, 96100, 96100, 0, 0, 0.0f, 0.0f}};
  bed_->area().patchForKikanshaMorvilIssue(1);
  EXPECT_EQ(state().morvilStates[0].morvilId, 96100);
  bed_->model.reset();
}

// A seeded run of the whole model on the test bed, hashed.
uint64_t fnv(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  // FNV-1a order: xor the byte in, then multiply. The unsigned product wraps at 64 bits, which is
  // part of the hash.
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

template <class T>
uint64_t mix(uint64_t h, const T& value) {
  // Hashes the value's bytes as they lie in memory, so changing a field's type or width changes
  // the expected result.
  return fnv(h, &value, sizeof value);
}

uint64_t hashOf(const SurveyArea& area) {
  uint64_t h = 14695981039346656037ull;
  // Each step starts from the hash before it, so adding, dropping or reordering a field here
  // changes the value pinned in SeededRunIsDeterministic.
  for (const auto& slot : area.getSlots()) {
    const GameObject::Morvil& m = *slot->getMorvil();
    h = mix(h, m.getState());
    h = mix(h, m.getMorvilId());
    h = mix(h, m.getBaseMorvilId());
    h = mix(h, m.getVariant());
    h = mix(h, m.getProgress());
    h = mix(h, m.getReserveToEarlyRatio());
  }
  const GameState& state = *GameState::getInstance();
  for (const auto& [id, survey] : state.morvilSurveyStates) {
    h = mix(h, id);
    h = mix(h, survey.count);
  }
  h = mix(h, state.foodProperties.remainingTime);
  h = mix(h, state.moldSpawnCount);
  h = mix(h, state.drRank);
  h = mix(h, state.getSurveyAreaState(1)->level);
  h = mix(h, state.getSurveyAreaState(1)->nutrients);
  for (const auto& mold : area.getMoldManager().getMoldStates()) h = mix(h, mold);
  return h;
}

uint64_t seededRun() {
  ModelTestBed bed;
  bed.open(1);
  bed.area().feedFood(3);
  for (int frame = 0; frame < 3000; ++frame) {
    // Touches one slot every 45 frames, in turn: slot 0 at frame 0, slot 7 at frame 315, slot 0
    // again at frame 360. The 900 s absences fall at frames 250, 750 and so on to 2750, six in
    // all.
    if (frame % 45 == 0) bed.area().onTouchBegan(bed.touchOnSlot(static_cast<size_t>(frame / 45) % 8));
    if (frame % 500 == 250) bed.away(900.0);
    bed.frame();
  }
  return hashOf(bed.area());
}

TEST_F(GameModelTest, SeededRunIsDeterministic) {
  // Beds share the installed services, the director and the game state, so the fixture's bed must
  // be gone before seededRun() builds its own.
  bed_.reset();
  const uint64_t first = seededRun();
  EXPECT_EQ(first, seededRun());
  // Two equal runs would not reveal a change in the model's rules or order of draws; the fixed
  // value does.
  EXPECT_EQ(first, 0x7eebbc094786a869ull) << std::hex << first;
}

}  // namespace
}  // namespace modeltest
