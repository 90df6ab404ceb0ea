// Touches on the area, replanting with the scoop, molds, and saving and loading the slots.
#include <gtest/gtest.h>

#include <limits>

#include "data/GameState.h"
#include "model/Mold.h"
#include "model/MorvilSlot.h"
#include "model/SurveyArea.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "tests/model/ModelTest.h"

namespace modeltest {
namespace {

using namespace GameObject;

class TouchTest : public AreaOneTest {
 protected:
  int moldSlot() const {
    for (size_t i = 0; i < bed_->area().getSlots().size(); ++i) {
      if (bed_->slot(i).getMorvilState() == kStateMold) return static_cast<int>(i);
    }
    return -1;
  }
  engine::Touch* onHarvestButton() {
    const engine::Vec2 button = area().getHarvestButton()->convertToWorldSpace(engine::Vec2());
    return bed_->touchAt(engine::Vec2(button.x, button.y - SurveyArea::CarryOffsetY));
  }
};

// Through the engine's dispatch: the area's listener gets the touch and does not swallow it.
TEST_F(TouchTest, TouchesArriveThroughTheListener) {
  put(0, kStateAdult);
  put(1, kStateEarly, 1102, 1.0f);
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  const engine::Vec2 slot0 = bed_->slot(0).getSlotNode()->convertToWorldSpace(engine::Vec2(0, 20));
  view->touchBegan(0, slot0);
  view->touchEnded(0, slot0);
  EXPECT_EQ(bed_->creature(0).getState(), kStateHarvesting);
  // A cancelled touch in replanting mode puts the carried creature back.
  bed_->model->enterReplantingMode();
  const engine::Vec2 slot1 = bed_->slot(1).getSlotNode()->convertToWorldSpace(engine::Vec2(0, 20));
  view->touchBegan(1, slot1);
  EXPECT_EQ(area().getReplantSource(), 1);
  view->touchCancelled(1);
  EXPECT_EQ(area().getReplantSource(), -1);
  EXPECT_EQ(bed_->slot(1).getMorvilState(), kStateEarly);
}

TEST_F(TouchTest, HitRectangleAndReplantability) {
  engine::Node* anchor = bed_->slot(0).getSlotNode();
  const auto at = [&](float x, float y) { return bed_->touchAt(anchor->convertToWorldSpace(engine::Vec2(x, y))); };
  EXPECT_TRUE(bed_->slot(0).isMorvilTouched(at(29, 69)));
  EXPECT_FALSE(bed_->slot(0).isMorvilTouched(at(31, 0)));
  EXPECT_FALSE(bed_->slot(0).isMorvilTouched(at(0, -11)));
  EXPECT_FALSE(bed_->slot(0).isReplantableMorvilTouched(at(0, 20)));  // empty
  const std::vector<int32_t> replantable = {0, 1, 2, 3, 4, 7, 10, 12, 13, 14, 15};
  const std::vector<int32_t> touchable = {2, 3, 4, 7, 13, 14, 15};
  for (int32_t s : {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
    if (s == kStateHarvesting || s == kStateAerial) {
      put(0, kStateAdult);
      bed_->slot(0).harvest();
      if (s == kStateAerial) bed_->creature(0).setState(kStateAerial);
    } else {
      put(0, s);
    }
    const bool r = std::find(replantable.begin(), replantable.end(), s) != replantable.end();
    const bool t = std::find(touchable.begin(), touchable.end(), s) != touchable.end();
    EXPECT_EQ(bed_->slot(0).isSlotReplantable(), r) << s;
    EXPECT_EQ(bed_->slot(0).isReplantableMorvilTouched(at(0, 20)), t) << s;
  }
}

TEST_F(TouchTest, TapsAndSwipes) {
  for (size_t i : {0u, 1u, 2u}) put(i, kStateAdult);
  put(4, kStateEarly, 1102, 0.5f);
  EXPECT_TRUE(area().onTouchBegan(bed_->touchOnSlot(4)));
  EXPECT_NEAR(bed_->creature(4).getProgress(), 0.65f, 1e-5f);
  // A finger drawn across three adults swipes each of them once.
  EXPECT_TRUE(area().onTouchBegan(bed_->touchAt(engine::Vec2(10, 10))));
  for (size_t i : {0u, 1u, 2u}) area().onTouchMoved(bed_->touchOnSlot(i));
  for (size_t i : {0u, 1u, 2u}) EXPECT_EQ(bed_->creature(i).getState(), kStateHarvesting) << i;
  EXPECT_FALSE(area().duringHarvesting());
}

TEST_F(TouchTest, MoldLifecycle) {
  ASSERT_TRUE(area().spawnMold());
  const int i = moldSlot();
  ASSERT_GE(i, 0);
  const auto slot = static_cast<size_t>(i);
  Mold* mold = area().getMoldManager().getMold(0);
  EXPECT_EQ(mold->getParent(), bed_->creature(slot).getNode());
  EXPECT_EQ(mold->getSlotIndex(), i);
  EXPECT_EQ(state().moldSpawnCount, 1u);
  EXPECT_EQ(bed_->observer->calls.back(), "moldSpawned 1");
  // The mold takes the touch: the creature under it is not tapped.
  EXPECT_FALSE(area().onTouchBegan(bed_->touchOnSlot(slot)));
  EXPECT_EQ(mold->getHitPoints(), 0);
  EXPECT_EQ(static_cast<FakeAnimationNode*>(mold->getAnimationNode())->getCurrentAnimation(), "damaged");
  EXPECT_EQ(bed_->creature(slot).getState(), kStateMold);
  EXPECT_FALSE(area().onTouchBegan(bed_->touchOnSlot(slot)));
  EXPECT_EQ(mold->getState(), Mold::Vanishing);
  EXPECT_FALSE(area().onTouchBegan(bed_->touchOnSlot(slot)));  // taken, changes nothing
  EXPECT_EQ(mold->getHitPoints(), -1);
  area().stateWillSave(state());
  EXPECT_EQ(state().moldManagerProperties.molds.at(0), (MoldProperties{0, Mold::Vanishing, -1, i}));
  static_cast<FakeAnimationNode*>(mold->getAnimationNode())->finishAnimation();
  bed_->frame();
  EXPECT_EQ(mold->getState(), Mold::Dead);
  EXPECT_EQ(mold->getParent(), nullptr);
  bed_->frame();
  EXPECT_EQ(bed_->creature(slot).getState(), kStateMoldToEarly);
  bed_->frame();
  EXPECT_EQ(bed_->creature(slot).getState(), kStateEarly);
  // The hidden creature is a rare one.
  EXPECT_NE(bed_->creature(slot).getMorvilId(), 100);
}

TEST_F(TouchTest, DetachedMoldsTakeNoTouches) {
  // A dead mold lies outside the scene; its sprite would sit near the origin of its own frame.
  Mold* mold = area().getMoldManager().getMold(0);
  ASSERT_EQ(mold->getParent(), nullptr);
  EXPECT_TRUE(mold->getAnimationNode()->isHit(bed_->touchAt(engine::Vec2(0.0f, 20.0f))));
  EXPECT_FALSE(area().getMoldManager().tap(bed_->touchAt(engine::Vec2(0.0f, 20.0f))));
  EXPECT_TRUE(area().onTouchBegan(bed_->touchAt(engine::Vec2(0.0f, 20.0f))));
}

TEST_F(TouchTest, NoMoldWithoutRareCandidates) {
  bed_->close();
  bed_->open(99);  // its levels list no rare creatures
  EXPECT_FALSE(area().spawnMold());
  EXPECT_TRUE(area().getMoldManager().isDeadMoldAvailable());
  EXPECT_TRUE(area().spawnMorvil());
  EXPECT_EQ(bed_->creature(0).getMorvilId(), 100);
}

TEST_F(TouchTest, MoldPoolAndRestore) {
  for (int n = 0; n < 3; ++n) EXPECT_TRUE(area().spawnMold());
  EXPECT_FALSE(area().getMoldManager().isDeadMoldAvailable());
  EXPECT_FALSE(area().spawnMold());
  // Saved after the first tap: restored alive with 0 hit points; one tap removes it.
  Mold* mold = area().getMoldManager().getMold(0);
  const auto slot = static_cast<size_t>(mold->getSlotIndex());
  area().onTouchBegan(bed_->touchOnSlot(slot));
  area().stateWillSave(state());
  area().loadSurveyArea(1);
  mold = area().getMoldManager().getMold(0);
  EXPECT_EQ(mold->getState(), Mold::Alive);
  EXPECT_EQ(mold->getParent(), bed_->creature(slot).getNode());
  EXPECT_EQ(bed_->creature(slot).getState(), kStateMold);
  area().onTouchBegan(bed_->touchOnSlot(slot));
  EXPECT_EQ(mold->getState(), Mold::Vanishing);
  // Two records restore molds 0 and 1; mold 2 keeps what it had. A record naming no slot leaves its
  // mold dead and detached.
  state().moldManagerProperties.molds = {{0, Mold::Alive, 1, 99}, {1, Mold::Dead, 0, 0}};
  Mold* third = area().getMoldManager().getMold(2);
  const MoldProperties thirdBefore = third->getProperties();
  area().loadSurveyArea(1);
  EXPECT_EQ(area().getMoldManager().getMold(0)->getState(), Mold::Dead);
  EXPECT_EQ(area().getMoldManager().getMold(0)->getParent(), nullptr);
  EXPECT_EQ(area().getMoldManager().getMold(1)->getState(), Mold::Dead);
  EXPECT_EQ(third->getProperties(), thirdBefore);
  // Any hit points a save holds: at 0 or below, the next tap starts the vanish.
  state().moldManagerProperties.molds = {{0, Mold::Alive, std::numeric_limits<int32_t>::min(), 0}};
  area().loadSurveyArea(1);
  mold = area().getMoldManager().getMold(0);
  ASSERT_EQ(mold->getParent(), bed_->creature(0).getNode());
  EXPECT_FALSE(area().onTouchBegan(bed_->touchOnSlot(0)));
  EXPECT_EQ(mold->getState(), Mold::Vanishing);
}

// Area 2 turns half its spawns into molds; with the pool in use every spawn plants a creature.
TEST_F(TouchTest, SpawnsWithThePoolInUsePlantCreatures) {
  bed_->close();
  bed_->open(2);
  ASSERT_EQ(area().getMoldRate(), 512);
  for (int n = 0; n < 3; ++n) ASSERT_TRUE(area().spawnMold());
  area().feedFood(0);
  const float step = area().getSpawnInterval() + 1.0f;  // one spawn per step
  for (size_t free = area().getSpawnableSlotsIndexes().size(); free > 0; --free) {
    area().updateNormalSub(step, 0.0f, true);
    EXPECT_EQ(area().getSpawnableSlotsIndexes().size(), free - 1);
  }
  EXPECT_EQ(state().moldSpawnCount, 3u);
  EXPECT_EQ(area().getSlots().size(), 6u);
}

TEST_F(TouchTest, ReplantingSwapsAndReturns) {
  put(0, kStateEarly, 1102, 1.0f);
  put(1, kStateAdult, 1103);
  bed_->model->enterReplantingMode();
  ASSERT_NE(area().getScopSlot(), nullptr);
  EXPECT_TRUE(area().getHarvestButton()->isVisible());
  // A touch on an empty slot carries nothing.
  EXPECT_FALSE(area().onTouchBegan(bed_->touchOnSlot(4)));
  // Pick up the sprout, drop it on the adult: they swap.
  EXPECT_TRUE(area().onTouchBegan(bed_->touchOnSlot(0)));
  EXPECT_EQ(bed_->services.sounds.back(), "CryChild");
  EXPECT_EQ(area().getReplantSource(), 0);
  EXPECT_EQ(bed_->slot(0).getMorvilState(), kStateNone);
  EXPECT_FALSE(area().duringHarvesting());
  area().update(0.0f);
  EXPECT_TRUE(area().getScopNode()->isVisible());
  EXPECT_EQ(static_cast<FakeAnimationNode*>(bed_->slot(0).getMarker())->getCurrentAnimation(), "mark");
  engine::Touch* over = bed_->touchOnSlot(1, 0.0f, 20.0f - SurveyArea::CarryOffsetY);
  area().onTouchMoved(over);
  EXPECT_EQ(area().getDropTarget(), 1);
  area().setMarkers();
  EXPECT_EQ(static_cast<FakeAnimationNode*>(bed_->slot(1).getMarker())->getCurrentAnimation(), "on");
  area().onTouchEnded(over);
  EXPECT_EQ(bed_->slot(1).getMorvilState(), kStateEarly);
  EXPECT_FLOAT_EQ(bed_->creature(1).getProgress(), 1.0f);
  EXPECT_EQ(bed_->creature(0).getMorvilId(), 1103);
  EXPECT_EQ(area().getReplantSource(), -1);
  EXPECT_EQ(bed_->services.sounds.back(), "MrvLand");
  // A later harvest reports to the creature's new slot.
  EXPECT_EQ(bed_->creature(0).getNode()->getParent(), bed_->slot(0).getSlotNode());

  // Dropped where nothing can go (a slot in flight): back to its source.
  put(2, kStateAdult);
  bed_->slot(2).harvest();
  area().onTouchBegan(bed_->touchOnSlot(1));
  engine::Touch* onTwo = bed_->touchOnSlot(2, 0.0f, 20.0f - SurveyArea::CarryOffsetY);
  area().onTouchMoved(onTwo);
  area().onTouchEnded(onTwo);
  EXPECT_EQ(bed_->slot(1).getMorvilState(), kStateEarly);
  EXPECT_EQ(area().getReplantSource(), -1);

  // Leaving the mode while carrying returns the creature.
  area().onTouchBegan(bed_->touchOnSlot(1));
  bed_->model->leaveReplantingMode();
  EXPECT_EQ(bed_->slot(1).getMorvilState(), kStateEarly);
  EXPECT_EQ(area().getReplantSource(), -1);
  EXPECT_FALSE(area().getHarvestButton()->isVisible());
  EXPECT_FALSE(bed_->slot(1).getMarker()->isVisible());
  // Hidden markers return to "off", so showing one again never flashes "on".
  EXPECT_EQ(static_cast<FakeAnimationNode*>(bed_->slot(1).getMarker())->getCurrentAnimation(), "off");
  // Swapping a slot with itself changes nothing.
  GameObject::Morvil* before = bed_->slot(1).getMorvil();
  bed_->slot(1).swapMorvil(area().getSlots()[1]);
  EXPECT_EQ(bed_->slot(1).getMorvil(), before);
  EXPECT_EQ(before->getNode()->getParent(), bed_->slot(1).getSlotNode());
}

TEST_F(TouchTest, TheGrandpasHelpLeavesTheCarriedCreatureAlone) {
  put(0, kStateEarly, 1102, 0.5f);
  bed_->model->enterReplantingMode();
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  view->touchBegan(0, bed_->slot(0).getSlotNode()->convertToWorldSpace(engine::Vec2(0, 20)));
  ASSERT_EQ(area().getReplantSource(), 0);
  bed_->model->useOtasuke();
  EXPECT_EQ(bed_->slot(0).getMorvilState(), kStateNone);  // the lifted slot is not planted
  EXPECT_NE(bed_->slot(1).getMorvilState(), kStateNone);
  view->touchCancelled(0);
  EXPECT_EQ(area().getReplantSource(), -1);
  EXPECT_EQ(bed_->slot(0).getMorvilState(), kStateEarly);
  EXPECT_EQ(bed_->creature(0).getMorvilId(), 1102);
  EXPECT_FLOAT_EQ(bed_->creature(0).getProgress(), 0.5f);
  EXPECT_EQ(area().getScopSlot()->getMorvilState(), kStateNone);
}

TEST_F(TouchTest, OverlappingSlotsDropOnTheHighlightedOne) {
  // Slot 1 moved onto slot 2's hit area: the highlighted drop target is the one that receives.
  bed_->slot(1).getSlotNode()->setPosition(bed_->slot(2).getSlotNode()->getPosition() + engine::Vec2(10, 0));
  put(0, kStateAdult, 1102);
  bed_->model->enterReplantingMode();
  area().onTouchBegan(bed_->touchOnSlot(0));
  engine::Touch* both = bed_->touchOnSlot(2, 5.0f, 20.0f - SurveyArea::CarryOffsetY);
  area().onTouchMoved(both);
  const int32_t target = area().getDropTarget();
  ASSERT_EQ(target, 2);
  area().onTouchEnded(both);
  EXPECT_EQ(bed_->slot(static_cast<size_t>(target)).getMorvil()->getMorvilId(), 1102);
}

TEST_F(TouchTest, HarvestFromTheScoop) {
  put(0, kStateDry, 1102);
  bed_->model->enterReplantingMode();
  area().onTouchBegan(bed_->touchOnSlot(0));
  EXPECT_EQ(bed_->services.sounds.back(), "CryNormal");
  engine::Touch* button = onHarvestButton();
  area().onTouchMoved(button);
  EXPECT_EQ(static_cast<FakeAnimationNode*>(area().getHarvestButton())->getCurrentAnimation(), "on");
  bed_->observer->clear();
  area().onTouchEnded(button);
  EXPECT_TRUE(area().isScopHarvesting());
  EXPECT_EQ(area().getReplantSource(), -1);
  EXPECT_EQ(area().getScopSlot()->getMorvilState(), kStateHarvesting);
  EXPECT_EQ(static_cast<FakeAnimationNode*>(area().getScopNode())->getCurrentAnimation(), "harvest");
  EXPECT_FALSE(area().duringHarvesting());
  EXPECT_FALSE(area().onTouchBegan(bed_->touchOnSlot(1)));  // refused until the landing
  for (int i = 0; i < 600 && area().isScopHarvesting(); ++i) bed_->frame();
  EXPECT_FALSE(area().isScopHarvesting());
  ASSERT_GE(bed_->observer->calls.size(), 2u);
  EXPECT_EQ(bed_->observer->calls[1].rfind("harvested 200", 0), 0u);
  EXPECT_EQ(area().getHarvestButton()->getOpacity(), 0);
  bed_->frames(30);
  EXPECT_EQ(area().getHarvestButton()->getOpacity(), 255);
  EXPECT_EQ(bed_->slot(0).getMorvilState(), kStateNone);  // the source keeps the scoop's empty creature
}

TEST_F(TouchTest, SaveAndLoadTheSlots) {
  put(0, kStateEarly, 1102, 1.0f);
  put(5, kStateAdult, 1103);
  bed_->model->enterReplantingMode();
  area().onTouchBegan(bed_->touchOnSlot(0));
  area().stateWillSave(state());
  // The carried creature is saved under its source.
  ASSERT_EQ(state().morvilStates.size(), 8u);
  EXPECT_EQ(state().morvilStates[0], (MorvilState{kStateEarly, 1102, 1102, 0, 0, 0.0f, 1.0f}));
  EXPECT_EQ(state().lastUpdateDate, kStartSeconds);
  // Reloading puts it back in its slot.
  area().loadSurveyArea(1);
  EXPECT_EQ(bed_->slot(0).getMorvilState(), kStateEarly);
  EXPECT_EQ(bed_->slot(5).getMorvil()->getMorvilId(), 1103);
  EXPECT_EQ(area().getReplantSource(), -1);
  // Fewer records than slots: the rest stay fresh; more: the extra ones are ignored and dropped.
  state().morvilStates.resize(3);
  area().loadSurveyArea(1);
  EXPECT_EQ(bed_->slot(5).getMorvilState(), kStateNone);
  state().morvilStates.resize(12, MorvilState{kStateAdult, 1102, 1102, 0, 0, 0.0f, 0.0f});
  area().loadSurveyArea(1);
  area().stateWillSave(state());
  EXPECT_EQ(state().morvilStates.size(), 8u);
}

TEST_F(TouchTest, SporesReachMatchingAdultNeighbours) {
  bed_->close();
  bed_->open(2);  // slots 0-2 are neighbours 70 apart
  put(0, kStateAdult, 1201);
  put(1, kStateAdult, 1202);
  put(2, kStateAdult, 1102);
  EXPECT_TRUE(area().sowSporeToNeighbors(1201, 0.35f, {1, 2}));
  EXPECT_FLOAT_EQ(bed_->creature(1).getProgress(), 0.35f);
  EXPECT_FLOAT_EQ(bed_->creature(2).getProgress(), 0.0f);
  EXPECT_FALSE(area().sowSporeToNeighbors(1201, 0.35f, {2, 7, -1, 40}));
  put(1, kStateEarly, 1202);
  EXPECT_FALSE(area().sowSporeToNeighbors(1201, 0.35f, {1}));
  // Through the sower's own update: the neighbour mutates.
  put(1, kStateAdult, 1202);
  state().foodProperties = {1000.0f, 0};
  for (int i = 0; i < 100 && bed_->creature(1).getState() == kStateAdult; ++i)
    bed_->slot(0).update(1.0f, 0.0f, 0.1f, true);
  EXPECT_EQ(bed_->creature(1).getState(), kStateMutating);
}

TEST_F(TouchTest, MissingAnchorsKeepNeighboursOnTheirSlots) {
  bed_->close();
  bed_->areaNode->missingNodes = {"slot_01"};
  bed_->open(1);
  ASSERT_EQ(area().getSlots().size(), 7u);
  // Entries 0, 2, 3 are slots 0, 1, 2: entry 2 (slot 1) neighbours entry 3 (slot 2) only.
  EXPECT_TRUE(bed_->slot(0).getNeighbours().empty());
  EXPECT_EQ(bed_->slot(1).getNeighbours(), (std::vector<int32_t>{2}));
  EXPECT_EQ(bed_->slot(2).getNeighbours(), (std::vector<int32_t>{1}));
}

TEST_F(TouchTest, ArtworkWithoutABox) {
  bed_->close();
  bed_->areaNode->withoutBox = true;
  bed_->open(1);
  EXPECT_EQ(area().getHarvestButton()->getParent(), nullptr);
  area().harvested(1102);
}

TEST_F(TouchTest, ReloadsLeaveNoMarkersBehind) {
  engine::Node* layer = bed_->areaNode->getHarvestingNode();
  const size_t markers = layer->getChildrenCount();
  for (int i = 0; i < 5; ++i) area().loadSurveyArea(1);
  EXPECT_EQ(layer->getChildrenCount(), markers);
}

}  // namespace
}  // namespace modeltest
