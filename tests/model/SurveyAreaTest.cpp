/*
 * Tests a survey area through the test bed, which supplies scene nodes, services, a clock and a
 * recording observer. One test opens area 1 and compares what loading built; the other follows one
 * creature from spawn through touch, flight and landing to the refilled slot and the saved state.
 * That second test is strictly sequential: each stage relies on the state the previous one left,
 * and frames or skipped time move the area on.
 */
#include "model/SurveyArea.h"

#include <gtest/gtest.h>

#include "data/DebugAidState.h"
#include "data/GameState.h"
#include "model/Mold.h"
#include "model/MorvilSlot.h"
#include "tests/model/ModelTest.h"

namespace modeltest {
namespace {

using GameObject::kStateAdult;
using GameObject::kStateNone;

using SurveyAreaTest = ModelTest;

TEST_F(SurveyAreaTest, LoadingAreaOneBuildsItsSlotsAndReports) {
  bed_->open(1);
  SurveyArea& area = bed_->area();
  ASSERT_EQ(area.getSlots().size(), 8u);
  EXPECT_EQ(bed_->areaNode->loadedPath, "gr/survey/anim/sa0001/sa0001_01.bin");
  // Neighbour lists hold slot indexes, and a link shows on both sides: slot 0 lists 1, and slot 1
  // lists 0.
  EXPECT_EQ(area.getSlots()[0]->getNeighbours(), (std::vector<int32_t>{1}));
  EXPECT_EQ(area.getSlots()[1]->getNeighbours(), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(area.getSlots()[3]->getNeighbours(), (std::vector<int32_t>{2}));
  EXPECT_TRUE(area.getSlots()[4]->getNeighbours().empty());
  EXPECT_EQ(area.getSlots()[3]->getSlotAttribute(), 1u);
  EXPECT_EQ(area.getSlots()[0]->getEffectName(), "eff_leaf");
  EXPECT_EQ(area.getLottery().getRareRate(), 400);
  EXPECT_EQ(area.getLottery().getZvkRate(), 16);
  EXPECT_EQ(area.getMoldRate(), 64);
  EXPECT_EQ(bed_->observer->calls, (std::vector<std::string>{"loaded 1 sunny", "nutrientsRatio 0.000"}));
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(bed_->creature(i).getState(), kStateNone);
  EXPECT_EQ(area.getHarvestButton()->getParent(), bed_->areaNode->getMarkerPositionNode());
  EXPECT_EQ(area.getScopNode()->getParent(), bed_->areaNode);
}

}  // namespace
}  // namespace modeltest

namespace modeltest {
namespace {

// Runs frames until pred holds; false after maxFrames.
template <class Pred>
bool runUntil(ModelTestBed& bed, Pred pred, int maxFrames = 2000) {
  // The condition is tested before each frame, so one that already holds costs no frame; the check
  // after the loop covers what the last frame changed.
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    bed.frame();
  }
  return pred();
}

// Gives -1 when no slot is in the state, so rule that out before casting the result to size_t.
int firstSlotIn(const SurveyArea& area, int32_t state) {
  for (size_t i = 0; i < area.getSlots().size(); ++i) {
    if (area.getSlots()[i]->getMorvilState() == state) return static_cast<int>(i);
  }
  return -1;
}

TEST_F(SurveyAreaTest, RoadOfOneTap) {
  bed_->open(1);
  SurveyArea& area = bed_->area();
  area.feedFood(0);
  bed_->frame();
  ASSERT_EQ(area.getSpawnableSlotsIndexes().size(), 7u);  // an empty area with food spawns at once
  // Grow up during an absence: the replay skips animations.
  bed_->away(60.0);
  bed_->frame();
  const int adult = firstSlotIn(area, kStateAdult);
  ASSERT_GE(adult, 0);
  MorvilSlot& slot = bed_->slot(static_cast<size_t>(adult));
  // Copied now, because the harvest empties the slot and a later spawn puts a new creature there.
  const int32_t id = slot.getMorvil()->getMorvilId();
  bed_->observer->clear();

  // 1-3: the touch reaches the creature, which starts its harvest animation.
  EXPECT_TRUE(area.onTouchBegan(bed_->touchOnSlot(static_cast<size_t>(adult))));
  EXPECT_EQ(slot.getMorvilState(), GameObject::kStateHarvesting);
  EXPECT_EQ(bed_->creatureNode(static_cast<size_t>(adult)).getCurrentAnimation(), "mrv02a_cellchange_1");
  EXPECT_FALSE(area.duringHarvesting());
  // 4: launch, flight, landing.
  ASSERT_TRUE(runUntil(*bed_, [&] { return slot.getMorvilState() == GameObject::kStateAerial; }));
  EXPECT_EQ(slot.getMorvil()->getNode()->getParent(), bed_->areaNode->getHarvestingNode());
  ASSERT_TRUE(runUntil(*bed_, [&] { return slot.getMorvilState() != GameObject::kStateAerial; }));
  EXPECT_EQ(slot.getMorvilState(), GameObject::kStateHarvested);
  EXPECT_EQ(bed_->services.count("MrvLand"), 1);
  EXPECT_EQ(std::count(bed_->services.soundHashes.begin(), bed_->services.soundHashes.end(), 0x45E5C0DEu), 1);
  EXPECT_EQ(slot.getMorvil()->getNode()->getParent(), slot.getSlotNode());
  // 5-6: the box shook and the harvest was counted and reported.
  EXPECT_EQ(bed_->areaNode->shakes, 1);
  ASSERT_NE(state().getMorvilSurveyState(static_cast<uint32_t>(id)), nullptr);
  EXPECT_EQ(state().getMorvilSurveyState(static_cast<uint32_t>(id))->count, 1u);
  ASSERT_GE(bed_->observer->calls.size(), 2u);
  // rfind with position 0 can match only at the start, so this is a prefix test that ignores the
  // rest of the message.
  EXPECT_EQ(bed_->observer->calls[1].rfind("harvested " + std::to_string(id), 0), 0u) << bed_->observer->calls[1];
  // 8: the slot is free on the next update, and a new creature spawns there in time.
  bed_->frame();
  EXPECT_EQ(slot.getMorvilState(), kStateNone);
  // Despite its name, this is false while the harvest runs and true once the slot is free.
  EXPECT_TRUE(area.duringHarvesting());
  // No spawnable slot left means all eight are occupied, this one included.
  ASSERT_TRUE(runUntil(
      *bed_, [&] { return area.getSpawnableSlotsIndexes().empty(); }, 100000));
  // 9: the next save writes the new creature.
  const auto index = static_cast<size_t>(adult);
  area.stateWillSave(state());
  ASSERT_EQ(state().morvilStates.size(), 8u);
  EXPECT_NE(state().morvilStates[index].state, kStateNone);
  EXPECT_EQ(state().morvilStates[index].morvilId, slot.getMorvil()->getMorvilId());
}

}  // namespace
}  // namespace modeltest
