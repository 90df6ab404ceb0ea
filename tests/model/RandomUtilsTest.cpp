/*
 * Checks the random helpers in two ways: exact results where the seed or the weights fix them, and
 * counts over many draws where only the distribution matters. Tests that depend on the seed
 * install a fixed seed source before building the dice, since a dice takes its seed from the
 * source in force.
 */
#include "model/RandomUtils.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/os/SeedSource.h"

namespace {

TEST(RandomUtils, UniformBelowStaysInRangeAndCoversIt) {
  std::mt19937 g(7);
  for (uint32_t n : {1u, 2u, 3u, 7u, 100u, 1024u}) {
    std::vector<int> seen(n, 0);
    for (int i = 0; i < 20000; ++i) {
      const uint32_t x = RandomUtils::uniformBelow(g, n);
      ASSERT_LT(x, n);
      ++seen[x];
    }
    // At n = 100 a value is expected about 200 times, so a zero count means it cannot be drawn.
    // For 1024 only the range is checked.
    if (n <= 100) {
      for (uint32_t v = 0; v < n; ++v) EXPECT_GT(seen[v], 0) << "n=" << n << " value " << v;
    }
  }
}

TEST(RandomUtils, DiceIsUniformInItsBounds) {
  os::FixedSeedSource seeds(11);
  os::ScopedSeedSource scoped(seeds);
  RandomUtils::Dice<1, 3> dice;
  std::map<int, int> counts;
  const int n = 30000;
  for (int i = 0; i < n; ++i) ++counts[dice.roll()];
  ASSERT_EQ(counts.size(), 3u);
  for (auto [value, count] : counts) {
    EXPECT_GE(value, 1);
    EXPECT_LE(value, 3);
    // About 10000 per value, give or take 600.
    EXPECT_NEAR(count, n / 3.0, n * 0.02);
  }
  EXPECT_EQ(dice.rollCount(), static_cast<uint64_t>(n));
}

// The draws are our own functions over mt19937, whose raw output the standard fixes: a seeded stream
// is the same with every standard library.
TEST(RandomUtils, SeededStreamIsFixed) {
  os::FixedSeedSource seeds(std::vector<uint32_t>{5489u});
  os::ScopedSeedSource scoped(seeds);
  RandomUtils::Dice<1, 1024> dice;
  std::mt19937 reference(5489u);
  // 1024 divides 2^32, so the remainder is unbiased and a roll uses exactly one raw output.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dice.roll(), static_cast<int>(reference() % 1024) + 1);
  EXPECT_EQ(seeds.count(), 1u);
}

// Idle animations and flights draw as often as the frames make them: the gameplay's seeds stay put.
TEST(RandomUtils, PresentationDrawsLeaveTheGameplaySeedsAlone) {
  os::FixedSeedSource seeds(11);
  os::ScopedSeedSource scoped(seeds);
  for (int i = 0; i < 5; ++i) RandomUtils::RandomGenerator<int>({0, 1, 2}, {1.0f, 1.0f, 1.0f}).selectRandomly();
  RandomUtils::makePresentationGenerator();
  EXPECT_EQ(seeds.count(), 0u);
  // The first gameplay generator still receives the first seed, 11.
  EXPECT_EQ(RandomUtils::makeGenerator()(), std::mt19937(11u)());
}

TEST(RandomUtils, WeightedDiceFollowsWeightsAndNeverDrawsWeightZero) {
  os::FixedSeedSource seeds(3);
  os::ScopedSeedSource scoped(seeds);
  // Weights are relative: 3 and 1 out of 4 give shares of 0.75 and 0.25.
  RandomUtils::WeightedDice<unsigned int> dice({0u, 1u, 2u}, {3.0, 0.0, 1.0});
  std::map<unsigned int, int> counts;
  const int n = 40000;
  for (int i = 0; i < n; ++i) ++counts[dice.getRandomValue()];
  EXPECT_EQ(counts[1], 0);
  EXPECT_NEAR(counts[0], n * 0.75, n * 0.01);
  EXPECT_NEAR(counts[2], n * 0.25, n * 0.01);
}

TEST(RandomUtils, WeightedDiceRebuildsAfterRefill) {
  RandomUtils::WeightedDice<int> dice;
  EXPECT_EQ(dice.getRandomValue(), 1);  // default: one value 1
  // Refilled after a draw, so a dice that kept its old table would go on returning 1.
  dice.setUniformValues({4, 9});
  std::map<int, int> counts;
  for (int i = 0; i < 2000; ++i) ++counts[dice.getRandomValue()];
  EXPECT_EQ(counts.size(), 2u);
  EXPECT_GT(counts[4], 800);
  EXPECT_GT(counts[9], 800);
  dice.setUniformValues({});
  EXPECT_TRUE(dice.empty());
  EXPECT_EQ(dice.getRandomValue(), 0);
}

TEST(RandomUtils, DrawIndexEdges) {
  std::mt19937 g(1);
  // Index 0 is also the answer for an empty list, where it points at nothing.
  EXPECT_EQ(RandomUtils::drawIndex(g, {}), 0u);
  EXPECT_EQ(RandomUtils::drawIndex(g, {0.0, 0.0}), 0u);
  // The running sums are 0, 0, 2, 2, so only index 2 covers any range.
  for (int i = 0; i < 1000; ++i)
    EXPECT_EQ(RandomUtils::drawIndex(g, RandomUtils::cumulativeOf({0.0, 0.0, 2.0, 0.0})), 2u);
}

TEST(RandomUtils, RandomGeneratorPicksAmongOutcomes) {
  std::map<int, int> counts;
  for (int i = 0; i < 3000; ++i) {
    // Built anew for every pick: if instances restarted the same sequence, one outcome would take
    // all the counts.
    RandomUtils::RandomGenerator<int> pick({0, 1, 2}, {1.0f, 1.0f, 1.0f});
    ++counts[pick.selectRandomly()];
  }
  EXPECT_EQ(counts.size(), 3u);
}

}  // namespace
