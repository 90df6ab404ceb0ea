/*
 * Checks how TimeReplay::run cuts an elapsed time into steps. A helper records each step with its
 * catch-up flag while simulating food that the steps use up, and the tests compare the recorded
 * sequence with the expected one.
 */
#include "model/TimeReplay.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Steps = std::vector<std::pair<float, bool>>;

// The replay of an absence with food running out on the way: the chunk limit is a tenth of the spawn
// interval while food remains, 60 s without.
Steps replay(float elapsed, float food, float interval) {
  Steps steps;
  // Both lambdas share food by reference, so the limit changes as soon as a step uses up the last
  // of it.
  TimeReplay::run(
      elapsed, [&] { return food > 0.0f ? interval / 10.0f : TimeReplay::ChunkWithoutFood; },
      [&](float step, bool catchUp) {
        steps.emplace_back(step, catchUp);
        food = food - step > 0.0f ? food - step : 0.0f;
      });
  return steps;
}

Steps repeat(int n, float step) { return Steps(static_cast<size_t>(n), {step, true}); }

Steps concat(std::initializer_list<Steps> parts) {
  Steps all;
  for (const Steps& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(TimeReplay, StepSequences) {
  struct Row {
    const char* name;
    float elapsed, food, interval;
    Steps expected;
  };
  // For chunk 8: seven steps of 12 s leave 6 s of food and the eighth ends it at 96 s. The other
  // 504 s become eight steps of 60 and one of 24, then the closing step of 0.
  const Row rows[] = {
      {"short gap", 0.05f, 10.0f, 12.0f, {{0.05f, false}}},
      {"clock set back gives 0", 0.0f, 10.0f, 12.0f, {{0.0f, false}}},
      {"one hour without food", 3600.0f, 0.0f, 12.0f, concat({repeat(60, 60.0f), {{0.0f, false}}})},
      {"food runs out in chunk 8", 600.0f, 90.0f, 120.0f,
       concat({repeat(8, 12.0f), repeat(8, 60.0f), {{24.0f, true}, {0.0f, false}}})},
      {"a hitch of 0.1 s is a replay", 0.1f, 0.0f, 12.0f, {{0.1f, true}, {0.0f, false}}},
  };
  for (const Row& row : rows) {
    const Steps got = replay(row.elapsed, row.food, row.interval);
    ASSERT_EQ(got.size(), row.expected.size()) << row.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_FLOAT_EQ(got[i].first, row.expected[i].first) << row.name << " step " << i;
      EXPECT_EQ(got[i].second, row.expected[i].second) << row.name << " step " << i;
    }
  }
}

TEST(TimeReplay, TimeBeyondTenThousandChunksIsDropped) {
  // 10000 chunks of 60 s cover 600000 s; the remaining 400000 s are dropped, not added to the
  // closing step.
  const Steps got = replay(1.0e6f, 0.0f, 12.0f);
  ASSERT_EQ(got.size(), 10001u);
  for (size_t i = 0; i < 10000; ++i) ASSERT_EQ(got[i], std::make_pair(60.0f, true));
  EXPECT_EQ(got.back(), std::make_pair(0.0f, false));
}

}  // namespace
