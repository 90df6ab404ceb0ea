/*
 * Drives Dryer with fake slots that count their dryings and move to state 7, so a dried slot no
 * longer qualifies. The dryer keeps its state and elapsed time in a DryerProperties record shared
 * with the test, which is how the tests read and preset its progress. Time comes in through
 * process, so the waits pass without a clock.
 */
#include "model/Dryer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct FakeSlot {
  int state = 0;
  int dried = 0;
  int getMorvilState() const { return state; }
  void dryMorvil(bool catchUp) {
    EXPECT_FALSE(catchUp);
    ++dried;
    state = 7;
  }
};

using Slots = std::vector<std::unique_ptr<FakeSlot>>;

Slots slotsIn(std::initializer_list<int> states) {
  Slots slots;
  for (int s : states) slots.push_back(std::make_unique<FakeSlot>(FakeSlot{s}));
  return slots;
}

int totalDried(const Slots& slots) {
  int n = 0;
  for (const auto& s : slots) n += s->dried;
  return n;
}

TEST(Dryer, DryableSlotsAreAdultsAndMutating) {
  const Slots slots = slotsIn({0, 4, 7, 13, 2, 4});
  EXPECT_EQ(Dryer::getDryableSlotIds(slots), (std::vector<int>{1, 3, 5}));
}

TEST(Dryer, FirstThenRepeatedDrying) {
  DryerProperties record;
  Dryer dryer(record);
  dryer.setDryingTime(600.0f, 300.0f);
  Slots slots = slotsIn({4, 4, 4, 0});
  // One-second steps add up exactly in a float, so 600 of them stop on the limit itself and one
  // more goes above it.
  const auto advance = [&](int seconds) {
    for (int i = 0; i < seconds; ++i) dryer.process(slots, 1.0f);
  };
  advance(600);
  EXPECT_EQ(totalDried(slots), 0);  // "above" 600 s, not at it
  advance(1);
  EXPECT_EQ(totalDried(slots), 1);
  EXPECT_EQ(record.dryState, Dryer::DryingRepeatedly);
  // The wait starts again from 0 after a drying, so 301 s are needed to get above 300.
  advance(301);
  EXPECT_EQ(totalDried(slots), 2);
  advance(301);
  EXPECT_EQ(totalDried(slots), 3);
  // Nothing left to dry: back to waiting for the first drying.
  advance(301);
  EXPECT_EQ(record.dryState, Dryer::WaitingForFirstDrying);
  EXPECT_FLOAT_EQ(record.elapsedTime, 0.0f);
  slots[3]->state = 13;
  advance(600);
  EXPECT_EQ(slots[3]->dried, 0);
  advance(1);
  EXPECT_EQ(slots[3]->dried, 1);
}

TEST(Dryer, ResetStartsTheWaitAgain) {
  DryerProperties record{Dryer::DryingRepeatedly, 250.0f};
  Dryer dryer(record);
  dryer.resetCounter();
  EXPECT_EQ(record, (DryerProperties{0, 0.0f}));
  Slots slots = slotsIn({4});
  dryer.process(slots, 3600.5f);  // 3600 s each until the level parameters set the times
  EXPECT_EQ(slots[0]->dried, 1);
}

// State 5 is neither of the two waits, so no amount of time may dry a slot.
TEST(Dryer, UnknownSavedStateDoesNothing) {
  DryerProperties record{5, 0.0f};
  Dryer dryer(record);
  Slots slots = slotsIn({4});
  dryer.process(slots, 100000.0f);
  EXPECT_EQ(slots[0]->dried, 0);
}

}  // namespace
