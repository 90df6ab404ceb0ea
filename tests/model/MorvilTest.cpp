/*
 * Drives a single creature through its state machine by sending it events directly, and checks the
 * state, progress, animations and saved record that result. The fixture holds the creature and a
 * recording delegate that answers its callbacks. No frame is run between events, so time passes
 * through the deltas put into update() and animations end when a test calls finishAnimation().
 * Tests usually enter a state by loading a record, which goes through the same resume path as a
 * saved game.
 */
#include "model/Morvil.h"

#include <gtest/gtest.h>

#include "data/GameState.h"
#include "model/MorvilStates.h"
#include "tests/model/ModelTest.h"

namespace modeltest {
namespace {

using namespace GameObject;

// Plays the part of the creature's owner. Callbacks are logged in calling order, with the kind
// added for harvested() so that a test can count harvests of one creature.
class RecordingDelegate final : public Morvil::IMorvilDelegate {
 public:
  void beginHarvest(Morvil&) override { calls.push_back("beginHarvest"); }
  void willLaunch(Morvil&) override { calls.push_back("willLaunch"); }
  void launched(Morvil&) override { calls.push_back("launched"); }
  void harvested(Morvil& m) override { calls.push_back("harvested " + std::to_string(m.getMorvilId())); }
  // Adds up what was offered, even when the offer is refused, and leaves no entry in calls. The
  // return value tells the creature whether a neighbour took the spores.
  bool sowSpore(Morvil&, float amount) override {
    sown += amount;
    return takesSpores;
  }
  std::vector<std::string> calls;
  float sown = 0.0f;
  bool takesSpores = false;
};

// A creature on its own: no area (the target is the zero rectangle, mutation notices go nowhere).
class MorvilTest : public ModelTest {
 protected:
  // The creature lives strictly inside the base fixture's lifetime: it is built after the base
  // SetUp and destroyed before the base TearDown.
  void SetUp() override {
    ModelTest::SetUp();
    delegate_ = std::make_shared<RecordingDelegate>();
    morvil_ = std::make_unique<Morvil>(std::weak_ptr<SurveyArea>(), delegate_);
  }
  void TearDown() override {
    morvil_.reset();
    ModelTest::TearDown();
  }
  // The cast is unchecked, so it holds only while the creature's node comes from the fake
  // services.
  FakeAnimationNode& node() { return *static_cast<FakeAnimationNode*>(morvil_->getNode()); }
  // Uses one id for both the current and the base kind. The record takes the ratio before the
  // progress, the reverse of this helper's parameters.
  void load(int32_t state, int32_t id = 1101, float progress = 0.0f, float ratio = 0.0f) {
    morvil_->loadMorvilState({state, id, id, 0, 0, ratio, progress});
  }
  // The event type stays at its default, which is Update. Growth offered is dt times rate: 0.5 at
  // rate 0.1 gives 0.05, and rate 0 lets time pass without growth.
  void update(float dt, float rate, bool catchUp = false, int32_t attribute = 0) {
    Event e;
    e.deltaTime = dt;
    e.frameDeltaTime = dt;
    e.growthRate = rate;
    e.slotAttribute = attribute;
    morvil_->sendEvent(e, catchUp);
  }
  void send(int32_t type, bool catchUp = false) { morvil_->sendEvent(Event{type}, catchUp); }

  std::shared_ptr<RecordingDelegate> delegate_;
  std::unique_ptr<Morvil> morvil_;
};

TEST_F(MorvilTest, ConstructionIsAnEmptyOrdinaryCreature) {
  EXPECT_EQ(morvil_->getState(), kStateNone);
  EXPECT_EQ(morvil_->getMorvilId(), 100);
  EXPECT_EQ(morvil_->getVariant(), 1);
  EXPECT_EQ(node().getPath(), "gr/morvil/anim/morvil/mrv00.bin");
  EXPECT_EQ(node().history(), (std::vector<std::string>{"none"}));
  EXPECT_EQ(node().disabledMask("null_adult"), 0x18u);
  EXPECT_FALSE(node().texture("mrv_s001a.png").empty());
}

// State x event x catch-up x animation ended -> next state.
TEST_F(MorvilTest, TransitionTable) {
  // Playing leaves the animation as entering the state left it; Ended finishes it once before the
  // event is sent.
  enum Prep { Playing, Ended };
  struct Row {
    int32_t from;
    float progress;
    int32_t event;
    bool catchUp;
    Prep prep;
    int32_t to;
  };
  // Updates here grow by 0.5 x 0.1 = 0.05 and the ratio is 0, so state 2 ripens past (1 - 0) + 1.2
  // = 2.2: 2.16 + 0.05 = 2.21 passes. A tap adds 0.15, so 2.1 becomes 2.25 and goes to 15.
  // Catch-up replaces the end of the animation in 3, 14 and 15 but not in 8 or 13, and 12 moves on
  // only outside catch-up. States 5, 6 and 99 load as 0.
  const Row rows[] = {
      {0, 0, Spawn, false, Playing, 1},     {0, 0, CoverWithMold, false, Playing, 11},
      {0, 0, ForceGrow, false, Playing, 2}, {0, 0, Update, false, Ended, 0},
      {0, 0, Tap, false, Playing, 0},       {0, 0, Dry, false, Playing, 0},
      {1, 0.0f, Update, false, Playing, 2}, {1, 0.45f, Update, true, Playing, 2},
      {1, 0, ForceGrow, false, Playing, 2}, {1, 0, Tap, false, Playing, 1},
      {2, 0.0f, Update, false, Ended, 2},   {2, 2.16f, Update, true, Playing, 3},
      {2, 0.0f, Tap, false, Playing, 2},    {2, 2.1f, Tap, false, Playing, 15},
      {2, 0, Swipe, false, Playing, 2},     {2, 0, ForceGrow, false, Playing, 3},
      {2, 0, Dry, false, Playing, 2},       {3, 0, Update, false, Playing, 3},
      {3, 0, Update, true, Playing, 4},     {3, 0, Update, false, Ended, 4},
      {3, 0, Tap, false, Ended, 3},         {15, 0, Update, false, Playing, 15},
      {15, 0, Update, true, Playing, 4},    {15, 0, Update, false, Ended, 4},
      {4, 0, Update, false, Ended, 4},      {4, 0, Dry, false, Playing, 7},
      {4, 0, Tap, false, Playing, 8},       {4, 0, Swipe, false, Playing, 8},
      {4, 0, Spawn, false, Playing, 4},     {4, 0, ForceGrow, false, Playing, 4},
      {7, 0, Update, false, Ended, 7},      {7, 0, Tap, false, Playing, 8},
      {7, 0, Swipe, false, Playing, 8},     {7, 0, Dry, false, Playing, 7},
      {8, 0, Update, false, Playing, 8},    {8, 0, Update, true, Playing, 8},
      {8, 0, Update, true, Ended, 9},       {8, 0, Tap, false, Ended, 8},
      {9, 0, Update, false, Playing, 9},    {9, 0, Tap, false, Playing, 9},
      {10, 0, Update, true, Playing, 0},    {10, 0, Tap, false, Playing, 10},
      {11, 2, Update, true, Playing, 12},   {12, 2, Update, true, Playing, 12},
      {12, 2, Update, false, Playing, 2},   {13, 0, Update, true, Playing, 13},
      {13, 0, Update, false, Ended, 14},    {13, 0, Dry, false, Playing, 7},
      {14, 0, Update, false, Playing, 14},  {14, 0, Update, true, Playing, 4},
      {14, 0, Update, false, Ended, 4},     {5, 0, Update, false, Playing, 0},
      {6, 0, Spawn, false, Playing, 1},     {99, 0, Update, false, Playing, 0},
  };
  for (const Row& r : rows) {
    // A fresh creature per row keeps the state, progress and animations of one row out of the
    // next. The delegate is shared, but its log is not checked here.
    morvil_ = std::make_unique<Morvil>(std::weak_ptr<SurveyArea>(), delegate_);
    // 8 and 9 are never in a record: enter them the way the game does.
    if (r.from == kStateHarvesting || r.from == kStateAerial) {
      load(kStateAdult, 1101);
      morvil_->setState(kStateHarvesting);
      if (r.from == kStateAerial) morvil_->setState(kStateAerial);
    } else if (r.from == kStateMutated) {
      // 14 is entered from 13, with a kind that can mutate, so that the change of state itself is
      // exercised.
      load(kStateMutating, 1103);
      morvil_->setState(kStateMutated);
    } else {
      load(r.from, 1101, r.progress, 0.0f);
    }
    // Has to follow the entry into the state, because entering can start an animation of its own,
    // as 14 does with "mrv_mutated".
    if (r.prep == Ended) node().finishAnimation();
    if (r.event == Update) {
      update(0.5f, 0.1f, r.catchUp);
    } else {
      send(r.event, r.catchUp);
    }
    EXPECT_EQ(morvil_->getState(), r.to) << "from " << r.from << " event " << r.event << " catchUp " << r.catchUp
                                         << " ended " << (r.prep == Ended);
  }
}

TEST_F(MorvilTest, GrowthAndTapThresholds) {
  morvil_->setMorvilId(100, 2, true);
  morvil_->setReserveToEarlyRatio(0.5f);
  send(Spawn);
  ASSERT_EQ(morvil_->getState(), kStateReserved);
  // Progress becomes exactly 0.5, equal to the ratio, and the comparison is strict. The next 0.01
  // passes it. Progress is not reset on sprouting, so the later steps count on from 0.51.
  update(0.5f, 1.0f, true);
  EXPECT_EQ(morvil_->getState(), kStateReserved);  // visible only past the ratio
  update(0.01f, 1.0f, true);
  EXPECT_EQ(morvil_->getState(), kStateEarly);
  EXPECT_EQ(node().getCurrentAnimation(), "mrvseed00");
  update(1.18f, 1.0f, true);  // 1.69
  EXPECT_EQ(morvil_->getState(), kStateEarly);
  update(0.02f, 1.0f, true);  // 1.71 > (1 - 0.5) + 1.2
  EXPECT_EQ(morvil_->getState(), kStateEarlyToAdult);

  // Taps at 1.6 and 1.5 with the same threshold of 1.7.
  load(kStateEarly, 100, 1.6f, 0.5f);
  // A tap adds 0.15 and then checks the threshold: 1.6 becomes 1.75 and ripens, while 1.5 becomes
  // 1.65 and only changes the animation.
  send(Tap);
  EXPECT_NEAR(morvil_->getProgress(), 1.75f, 1e-5f);
  EXPECT_EQ(morvil_->getState(), kStateEarlyToAdultWithCheer);
  EXPECT_EQ(node().getCurrentAnimation(), "mrv00b");
  send(Tap);
  EXPECT_EQ(morvil_->getState(), kStateEarlyToAdultWithCheer);
  load(kStateEarly, 100, 1.5f, 0.5f);
  send(Tap);
  EXPECT_NEAR(morvil_->getProgress(), 1.65f, 1e-5f);
  EXPECT_EQ(morvil_->getState(), kStateEarly);
  EXPECT_EQ(node().getCurrentAnimation(), "mrvseed03b");

  // Forced growth: state 2 at 3.0, grown on the next update even without food.
  morvil_ = std::make_unique<Morvil>(std::weak_ptr<SurveyArea>(), delegate_);
  send(ForceGrow);
  EXPECT_EQ(morvil_->getState(), kStateEarly);
  // 3.0 lies above 2.2, the threshold at ratio 0, which is why an update with no growth at all
  // still ripens the creature.
  EXPECT_FLOAT_EQ(morvil_->getProgress(), 3.0f);
  update(1.0f, 0.0f);
  EXPECT_EQ(morvil_->getState(), kStateEarlyToAdult);
}

TEST_F(MorvilTest, IdleAnimationsOnlyWhenNothingPlaysAndNotInAReplay) {
  // Ending one animation may start a queued one, so the loop repeats until nothing plays.
  // Otherwise the updates below would find the node busy and pick no idle animation.
  load(kStateAdult, 1102);
  while (node().isAnimationPlaying()) node().finishAnimation();
  const size_t before = node().history().size();
  update(0.1f, 0.0f, true);
  EXPECT_EQ(node().history().size(), before);
  update(0.1f, 0.0f, false);
  ASSERT_EQ(node().history().size(), before + 1);
  // The pick is random, so any of the five idle animations is accepted.
  const std::string idle = node().history().back();
  EXPECT_TRUE(idle == "mrv01a" || idle == "mrv01b" || idle == "mrv01c" || idle == "mrv01d" || idle == "mrv01e");
  update(0.1f, 0.0f, false);  // still playing: no new pick
  EXPECT_EQ(node().history().size(), before + 1);
}

TEST_F(MorvilTest, SporesAndMutation) {
  // 1202 mutates into 1203 with spores of the sower 1201.
  load(kStateAdult, 1202);
  ASSERT_EQ(morvil_->getMutationTriggerId(), 1201);
  const auto spore = [&](int32_t id, float amount) {
    Event e;
    e.type = Spore;
    e.sporeId = id;
    e.sporeAmount = amount;
    morvil_->sendEvent(e, false);
  };
  // Spores of a kind other than the trigger are ignored.
  spore(1301, 0.5f);
  EXPECT_FLOAT_EQ(morvil_->getProgress(), 0.0f);
  // EXPECT_FLOAT_EQ allows far less than 1e-8 around zero, so this amount must be dropped, not
  // merely be too small to notice.
  spore(1201, 1e-8f);
  EXPECT_FLOAT_EQ(morvil_->getProgress(), 0.0f);
  spore(1201, 0.35f);
  EXPECT_EQ(morvil_->getState(), kStateAdult);
  // Amounts accumulate: one portion of 0.35 is not enough, two make 0.7 and start the mutation.
  spore(1201, 0.35f);
  EXPECT_EQ(morvil_->getState(), kStateMutating);
  node().finishAnimation();
  update(0.1f, 0.0f);
  EXPECT_EQ(morvil_->getState(), kStateMutated);
  EXPECT_EQ(morvil_->getMorvilId(), 1203);
  // Mutation replaces the base kind as well, unlike drying, which leaves it alone.
  EXPECT_EQ(morvil_->getBaseMorvilId(), 1203);
  EXPECT_EQ(node().getCurrentAnimation(), "mrv_mutated");

  // 1103 mutates on a slot of attribute 1 past 1.2 units; other slots change nothing.
  load(kStateAdult, 1103);
  // 20 x 0.1 = 2.0 units would be more than enough, but attribute 0 collects none of them.
  update(20.0f, 0.1f, false, 0);
  EXPECT_FLOAT_EQ(morvil_->getProgress(), 0.0f);
  // 12 x 0.1 = 1.2 reaches the limit without passing it; the next 0.01 does.
  update(12.0f, 0.1f, false, 1);
  EXPECT_EQ(morvil_->getState(), kStateAdult);
  update(0.1f, 0.1f, false, 1);
  EXPECT_EQ(morvil_->getState(), kStateMutating);

  // An adult without a mutation target goes 13 -> 14 -> 4 without changing.
  load(kStateMutating, 1102);
  node().finishAnimation();
  update(0.1f, 0.0f);
  EXPECT_EQ(morvil_->getMorvilId(), 1102);
  // Catch-up leaves 14 without waiting for its animation.
  update(0.1f, 0.0f, true);
  EXPECT_EQ(morvil_->getState(), kStateAdult);

  // A sower offers its growth as spores and cheers when a neighbour takes them.
  load(kStateAdult, 1201);
  delegate_->takesSpores = true;
  update(2.0f, 0.1f);
  EXPECT_FLOAT_EQ(delegate_->sown, 0.2f);
  // Ending the running animation lets a queued one start, so the cheer is looked for only after
  // this.
  node().finishAnimation();
  EXPECT_EQ(node().history().back(), "mrv_ageru");
}

TEST_F(MorvilTest, SaveAndLoad) {
  // A save completes a harvest in progress, once, and never writes 8 or 9.
  load(kStateAdult, 1102);
  send(Tap);
  node().finishAnimation();
  update(0.1f, 0.0f);
  ASSERT_EQ(morvil_->getState(), kStateAerial);
  MorvilState record;
  // Saving has a side effect here: it reports the harvest to the delegate and moves the creature
  // to 10. The second save finds 10 and reports nothing more.
  morvil_->saveMorvilState(record);
  EXPECT_EQ(record.state, kStateHarvested);
  EXPECT_EQ(std::count(delegate_->calls.begin(), delegate_->calls.end(), "harvested 1102"), 1);
  morvil_->saveMorvilState(record);
  EXPECT_EQ(std::count(delegate_->calls.begin(), delegate_->calls.end(), "harvested 1102"), 1);
  morvil_->loadMorvilState(record);
  update(0.1f, 0.0f);
  EXPECT_EQ(morvil_->getState(), kStateNone);

  // Loading 1 restarts the invisible wait; 11 without a mold sprouts at once.
  load(kStateReserved, 1102, 0.4f, 0.5f);
  EXPECT_FLOAT_EQ(morvil_->getProgress(), 0.0f);
  load(kStateMold, 1102, 2.0f);
  EXPECT_FLOAT_EQ(morvil_->getProgress(), 2.0f);
  update(0.1f, 0.0f);
  EXPECT_EQ(morvil_->getState(), kStateMoldToEarly);

  // A dried creature reports 200 and keeps its base kind.
  load(kStateAdult, 1102);
  send(Dry);
  EXPECT_EQ(morvil_->getMorvilId(), 200);
  EXPECT_EQ(morvil_->getBaseMorvilId(), 1102);
  morvil_->saveMorvilState(record);
  EXPECT_EQ(record.morvilId, 200);
  EXPECT_EQ(record.baseMorvilId, 1102);

  // Records from a save: an unknown id or an unknown state gives an empty slot.
  morvil_->loadMorvilState({kStateAdult, 4242, 4242, 0, 0, 0.0f, 0.0f});
  // An unknown id resets the kind to 100 as well, whereas an unknown state below empties the slot
  // but keeps the id 1102.
  EXPECT_EQ(morvil_->getState(), kStateNone);
  EXPECT_EQ(morvil_->getMorvilId(), 100);
  morvil_->loadMorvilState({5, 1102, 1102, 0, 0, 0.0f, 0.0f});
  EXPECT_EQ(morvil_->getState(), kStateNone);
  EXPECT_EQ(morvil_->getMorvilId(), 1102);
}

// Every state a record can hold comes back from a save as it went in.
TEST_F(MorvilTest, EveryRecordableStateRoundTrips) {
  // 8 and 9 are left out because a save turns them into 10, and 5 and 6 because they load as 0.
  for (int32_t s : {0, 1, 2, 3, 4, 7, 10, 11, 12, 13, 14, 15}) {
    // State 1 starts from progress 0 because loading it discards the stored value.
    const MorvilState in{s, 1103, 1103, 2, 2, 0.4f, s == kStateReserved ? 0.0f : 0.7f};
    morvil_->loadMorvilState(in);
    MorvilState out;
    morvil_->saveMorvilState(out);
    MorvilState expected = in;
    if (s == kStateNone || s == kStateHarvested) expected.progress = 0.0f;  // their Resume empties
    if (s == kStateAdult) expected.progress = 0.0f;                         // mutation units restart
    // Only the current kind and variant change; the base kind stays 1103.
    if (s == kStateDry) {
      expected.morvilId = 200;
      expected.variant = 1;
    }
    EXPECT_EQ(out, expected) << s;
  }
}

// A ZVK creature wears its type effect while adult.
TEST_F(MorvilTest, TypeEffectWhileAdult) {
  load(kStateAdult, 9001);
  EXPECT_NE(morvil_->getNode()->getChildByTag(Morvil::typeEffectTag), nullptr);
  // The tap moves the creature from adult to harvesting, and the effect has to go with that
  // change, before any update.
  send(Tap);
  EXPECT_EQ(morvil_->getNode()->getChildByTag(Morvil::typeEffectTag), nullptr);
  // The counter-case: being adult is not enough, the kind must have an effect.
  load(kStateAdult, 1102);
  EXPECT_EQ(morvil_->getNode()->getChildByTag(Morvil::typeEffectTag), nullptr);
}

}  // namespace
}  // namespace modeltest
