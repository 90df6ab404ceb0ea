/*
 * Steps a harvested creature through its flight, from the launch to the landing back in its slot,
 * and checks the harvest count on the way. A fixture helper brings slot 0's creature to the aerial
 * state; the tests then finish its animation to release the launch and call update in steps of
 * 1/60 s, or set the position and velocity by hand. Whatever ends the flight, be it the landing, a
 * save or an area reload, has to count the harvest exactly once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "model/MorvilSlot.h"
#include "model/MorvilStates.h"
#include "tests/model/ModelTest.h"

namespace modeltest {
namespace {

using namespace GameObject;

class FlightTest : public AreaOneTest {
 protected:
  // Slot 0's creature, harvested and waiting for its launch in the harvesting layer.
  Morvil& inFlight(float slotRotation = 0.0f) {
    // Set before the tap, as the creature takes the slot's tilt along when it moves to the
    // harvesting layer.
    bed_->slot(0).getSlotNode()->setRotation(slotRotation);
    put(0, kStateAdult);
    bed_->slot(0).tap();
    bed_->creatureNode(0).finishAnimation();
    bed_->slot(0).update(0.0f, 0.0f, 0.0f, false);
    EXPECT_EQ(bed_->creature(0).getState(), kStateAerial);
    return bed_->creature(0);
  }
  StateAerial& aerial() { return *static_cast<StateAerial*>(bed_->creature(0).getStateObject(kStateAerial)); }
  engine::Node& node() { return *bed_->creature(0).getNode(); }
  engine::Rect target() const { return bed_->area().target_rect(); }
  // Plays slot 0's creature on until it has landed; false when it never does.
  bool land() {
    // 2000 steps of 1/60 s are about 33 s; the bound turns a creature that hangs in the air into a
    // failed test, not an endless loop.
    for (int i = 0; i < 2000; ++i) {
      if (bed_->creature(0).getState() == kStateHarvested) return true;
      bed_->creatureNode(0).finishAnimation();
      bed_->slot(0).update(0.0f, 1.0f / 60.0f, 0.0f, false);
    }
    return false;
  }
  // Counts the calls that start with the id followed by a space; the space keeps 1102 from
  // matching a longer id such as 11020.
  long harvestsOf(const std::string& id) const {
    const auto& calls = bed_->observer->calls;
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& c) { return c.rfind("harvested " + id + " ", 0) == 0; });
  }
};

TEST_F(FlightTest, LaunchAimsAtTheTopEdge) {
  Morvil& m = inFlight();
  EXPECT_EQ(node().getParent(), bed_->areaNode->getHarvestingNode());
  m.getNode()->getNodeByNameRecursive("part 2")->setPosition(0.0f, 0.0f);
  const engine::Rect r = target();
  // u picks a point along the top edge, from the left end at 0 towards the right end at 1. The
  // creature is put 100 left of and 30 above that point each time, so the launch speeds must be
  // the same for each u.
  for (float u : {0.0f, 0.5f, 0.9999f}) {
    const float tx = r.origin.x + r.size.width * u;
    const float top = r.origin.y + r.size.height;
    node().setPosition(tx - 100.0f, top + 30.0f);
    aerial().launch(m, u);
    EXPECT_FLOAT_EQ(aerial().target.x, tx);
    EXPECT_FLOAT_EQ(aerial().target.y, top);
    EXPECT_NEAR(aerial().velocity.y, 369.9f, 0.05f);
    EXPECT_NEAR(aerial().velocity.x, 199.1f, 0.05f);
  }
}

TEST_F(FlightTest, OneHopOneFallSoundThenLanding) {
  inFlight();
  bed_->creatureNode(0).finishAnimation();
  int hops = 0;
  int steps = 0;
  bed_->services.soundHashes.clear();
  for (; steps < 1000 && bed_->creature(0).getState() == kStateAerial; ++steps) {
    const bool bouncedBefore = aerial().bounced;
    bed_->slot(0).update(0.0f, 1.0f / 60.0f, 0.0f, false);
    // Leaves before the bounce is read, as the creature is no longer in flight and its flight data
    // must not be taken for a hop.
    if (bed_->creature(0).getState() != kStateAerial) break;
    if (!bouncedBefore && aerial().bounced) {
      ++hops;
      EXPECT_FLOAT_EQ(aerial().velocity.y, 200.0f);
      EXPECT_FLOAT_EQ(aerial().velocity.x, 0.0f);
    }
  }
  EXPECT_EQ(hops, 1);
  EXPECT_EQ(bed_->creature(0).getState(), kStateHarvested);
  EXPECT_EQ(bed_->services.soundHashes, (std::vector<uint32_t>{StateAerial::FallSoundHash}));
  EXPECT_EQ(bed_->services.count("MrvLand"), 1);
  EXPECT_EQ(node().getParent(), bed_->slot(0).getSlotNode());
  EXPECT_LT(steps, 200);
}

TEST_F(FlightTest, PulledStraightDownInTheSpecialArea) {
  inFlight();
  // Launched, then told it flies in the special area.
  bed_->creatureNode(0).finishAnimation();
  bed_->slot(0).update(0.0f, 1.0f / 60.0f, 0.0f, false);
  // Changed on the flight state after the launch, so the launch is an ordinary one and the fall
  // alone differs: no hop, one sound.
  aerial().surveyAreaId = StateAerial::PullDownAreaId;
  bool hopped = false;
  for (int i = 0; i < 1000 && bed_->creature(0).getState() == kStateAerial; ++i) {
    if (aerial().velocity.y == StateAerial::HopSpeed) hopped = true;
    bed_->slot(0).update(0.0f, 1.0f / 60.0f, 0.0f, false);
  }
  EXPECT_FALSE(hopped);
  EXPECT_EQ(bed_->creature(0).getState(), kStateHarvested);
  EXPECT_EQ(bed_->services.soundHashes.size(), 1u);
}

TEST_F(FlightTest, LeftLimitReplayAndHighTarget) {
  Morvil& m = inFlight();
  bed_->creatureNode(0).finishAnimation();
  bed_->slot(0).update(0.0f, 1.0f / 60.0f, 0.0f, false);
  ASSERT_EQ(aerial().phase, StateAerial::Flying);
  // Catch-up steps do not move the creature.
  const engine::Vec2 before = node().getPosition();
  bed_->slot(0).update(60.0f, 0.016f, 0.0f, true);
  EXPECT_EQ(node().getPosition(), before);
  // The left edge stops it, with almost no horizontal speed left.
  node().setPosition(-200.0f, 900.0f);
  // One step of 1/60 s at -6000 would go from -200 to -300, so the creature is held at -260; the
  // speed turns round and drops to a hundredth, 60.
  aerial().velocity = engine::Vec2(-6000.0f, 0.0f);
  aerial().ProcessPhysics(m, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(node().getPositionX(), -260.0f);
  EXPECT_FLOAT_EQ(aerial().velocity.x, 60.0f);
  // A target above the apex: every flight still lands.
  m.getNode()->getNodeByNameRecursive("part 2")->setPosition(0.0f, 0.0f);
  // From -400 the top edge is out of reach of the jump, so the time to come down to it has no real
  // value; the launch must not let a NaN into the velocity, which would spoil the positions after
  // it.
  node().setPosition(target().origin.x, -400.0f);
  aerial().launch(m, 0.5f);
  EXPECT_FALSE(std::isnan(aerial().velocity.x));
  int steps = 0;
  while (bed_->creature(0).getState() == kStateAerial && steps < 2000) {
    bed_->slot(0).update(0.0f, 1.0f / 60.0f, 0.0f, false);
    ++steps;
  }
  EXPECT_EQ(bed_->creature(0).getState(), kStateHarvested);
}

TEST_F(FlightTest, SlotEffectPlaysOncePerLaunch) {
  FakeEffectNode* effect = static_cast<FakeEffectNode*>(bed_->slot(0).getSlotEffect());
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->name, "eff_leaf");
  EXPECT_EQ(effect->starts, 0);  // stopped at planting
  EXPECT_EQ(effect->stops, 1);
  inFlight();
  EXPECT_EQ(effect->starts, 1);
  EXPECT_EQ(bed_->slot(7).getSlotEffect(), nullptr);  // label ""
}

TEST_F(FlightTest, TiltedSlotGivesTiltAndSpin) {
  Morvil& m = inFlight(10.0f);
  EXPECT_NEAR(node().getRotation(), 10.0f, 1e-3f);
  EXPECT_NEAR(m.getMorvilWorldRotation(), -10.0f, 1e-3f);
  bed_->creatureNode(0).finishAnimation();
  bed_->slot(0).update(0.0f, 1.0f / 60.0f, 0.0f, false);
  EXPECT_FLOAT_EQ(aerial().spin, 0.7f);
}

TEST_F(FlightTest, HarvestAnimationWaitsAndSavingCompletesTheFlight) {
  put(0, kStateAdult);
  bed_->slot(0).tap();
  // A whole minute of catch-up does not end the harvest; the end of its animation does, even with
  // zero seconds passed.
  bed_->slot(0).update(60.0f, 0.0f, 0.0f, true);
  EXPECT_EQ(bed_->creature(0).getState(), kStateHarvesting);
  bed_->creatureNode(0).finishAnimation();
  bed_->slot(0).update(0.0f, 0.0f, 0.0f, true);
  ASSERT_EQ(bed_->creature(0).getState(), kStateAerial);
  bed_->observer->clear();
  bed_->area().stateWillSave(*GameState::getInstance());
  EXPECT_EQ(GameState::getInstance()->morvilStates.at(0).state, kStateHarvested);
  EXPECT_EQ(std::count_if(bed_->observer->calls.begin(), bed_->observer->calls.end(),
                          [](const std::string& c) { return c.rfind("harvested 1102", 0) == 0; }),
            1);
  EXPECT_EQ(node().getParent(), bed_->slot(0).getSlotNode());
  EXPECT_EQ(aerial().phase, StateAerial::NotFlying);
}

// Another build may save a creature being harvested or in flight: it resumes and is counted once.
TEST_F(FlightTest, ASavedHarvestOrFlightResumesAndCountsOnce) {
  for (int32_t saved : {kStateHarvesting, kStateAerial}) {
    SCOPED_TRACE(saved);
    // Counts from the pass before would otherwise carry over and make the expected 1 wrong.
    state().morvilSurveyStates.clear();
    bed_->observer->clear();
    put(0, saved);
    EXPECT_EQ(bed_->creature(0).getState(), saved);
    ASSERT_TRUE(land());
    EXPECT_EQ(harvestsOf("1102"), 1);
    ASSERT_NE(state().getMorvilSurveyState(1102), nullptr);
    EXPECT_EQ(state().getMorvilSurveyState(1102)->count, 1u);
    bed_->slot(0).update(0.0f, 1.0f / 60.0f, 0.0f, false);
    EXPECT_EQ(bed_->creature(0).getState(), kStateNone);
  }
}

// An observer that saves inside the harvest notification (as the survey screen may) must not
// complete the landing creature a second time, however often it saves.
TEST_F(FlightTest, ASaveInsideTheHarvestNotificationCountsTheLandingOnce) {
  int depth = 0;
  int saves = 0;
  bed_->observer->whenHarvested = [&] {
    if (depth > 3) return;  // bounds the recursion a broken guard would start
    ++depth;
    ++saves;
    std::unique_ptr<uint8_t[]> image;
    size_t size = 0;
    // This save runs while the creature is still landing, so it must find the harvest already
    // under way; completing it again would call this function from within itself.
    EXPECT_EQ(state().serialize(image, size), 0u);
    --depth;
  };
  inFlight();
  bed_->observer->clear();
  ASSERT_TRUE(land());
  EXPECT_EQ(harvestsOf("1102"), 1);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(state().getMorvilSurveyState(1102)->count, 1u);
  EXPECT_EQ(state().morvilStates.at(0).state, kStateHarvested);
  // The function holds references to this test's local variables, so it has to go before they do;
  // a harvest notified during the teardown would use dead ones.
  bed_->observer->whenHarvested = nullptr;
}

// Reloading the area (no save first) counts the creatures in flight before their slots go.
TEST_F(FlightTest, AnAreaReloadCompletesCreaturesInFlight) {
  inFlight();
  bed_->observer->clear();
  // The reload replaces the slots, so the result is read from the observer and the survey state,
  // not from the creature.
  bed_->area().loadSurveyArea(1);
  EXPECT_EQ(harvestsOf("1102"), 1);
  ASSERT_NE(state().getMorvilSurveyState(1102), nullptr);
  EXPECT_EQ(state().getMorvilSurveyState(1102)->count, 1u);
}

}  // namespace
}  // namespace modeltest
