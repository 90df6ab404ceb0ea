/*
 * Checks which creature LotteryMachine draws for given rates and weighted candidate lists, with
 * the seed fixed so that the statistical checks repeat exactly. Rates count in 1024ths. The ZVK
 * roll comes first, then the rare roll, and the ordinary creature is what remains; the roll
 * counters show which of these steps a draw reached.
 */
#include "model/LotteryMachine.h"

#include <gtest/gtest.h>

#include <map>

#include "common_generated.h"
#include "platform/os/SeedSource.h"

namespace {

// A rate-data table of its own buffer.
class RateData {
 public:
  // The two lists run in parallel: ids[i] has weights[i], so {1101, 1102} with {3, 1} gives 1101
  // three draws in four.
  RateData(std::vector<uint32_t> ids, std::vector<uint16_t> weights) {
    builder_.Finish(GameData::CreateMorvilRateDataDirect(builder_, &ids, &weights));
  }
  // Points into builder_'s buffer, so the result is valid only while this object lives.
  const GameData::MorvilRateData* get() const {
    return flatbuffers::GetRoot<GameData::MorvilRateData>(builder_.GetBufferPointer());
  }

 private:
  flatbuffers::FlatBufferBuilder builder_;
};

class LotteryMachineTest : public ::testing::Test {
 protected:
  // Members are built in this order, so the fixed seed source is in place before lottery_ is
  // constructed.
  os::FixedSeedSource seeds_{100};
  os::ScopedSeedSource scoped_{seeds_};
  LotteryMachine lottery_;
  RateData rare_{{1101, 1102}, {3, 1}};
  RateData zvk_{{9001, 9002}, {1, 1}};
  RateData none_{{}, {}};

  std::map<int, int> drawMany(int n) {
    std::map<int, int> counts;
    for (int i = 0; i < n; ++i) ++counts[lottery_.drawMorvilId().morvilId];
    return counts;
  }
};

TEST_F(LotteryMachineTest, ZvkRateOf1024AlwaysDrawsTheZvkSet) {
  lottery_.setRareRateData(rare_.get());
  lottery_.setZvkRateData(zvk_.get());
  lottery_.setZvkRate(1024);
  lottery_.setRareRate(824);
  for (int i = 0; i < 500; ++i) {
    const MorvilDraw d = lottery_.drawMorvilId();
    EXPECT_TRUE(d.morvilId == 9001 || d.morvilId == 9002);
    EXPECT_EQ(d.variant, 0);
  }
  // The ZVK set won each draw, so the rare rate of 824 was not tried.
  EXPECT_EQ(lottery_.rareRollCount(), 0u);
}

TEST_F(LotteryMachineTest, RatesOfZeroRollNothingAndGiveTheOrdinaryCreature) {
  lottery_.setRareRateData(rare_.get());
  lottery_.setZvkRateData(zvk_.get());
  std::map<int, int> variants;
  for (int i = 0; i < 600; ++i) {
    const MorvilDraw d = lottery_.drawMorvilId();
    EXPECT_EQ(d.morvilId, LotteryMachine::NormalMorvilId);
    ++variants[d.variant];
  }
  EXPECT_EQ(variants.size(), 3u);
  EXPECT_EQ(variants.begin()->first, 1);
  EXPECT_EQ(variants.rbegin()->first, 3);
  EXPECT_EQ(lottery_.zvkRollCount(), 0u);
  EXPECT_EQ(lottery_.rareRollCount(), 0u);
}

TEST_F(LotteryMachineTest, RarePathFollowsRateAndWeights) {
  lottery_.setRareRateData(rare_.get());
  lottery_.setZvkRateData(zvk_.get());
  lottery_.setRareRate(512);
  const int n = 40000;
  const auto counts = drawMany(n);
  EXPECT_EQ(lottery_.zvkRollCount(), 0u);
  // 512 / 1024 leaves half the draws ordinary; the rare half splits 3 to 1 into 0.375 and 0.125.
  // The margin of 600 draws is about six standard deviations for the first count.
  EXPECT_NEAR(counts.at(100), n * 0.5, n * 0.015);
  EXPECT_NEAR(counts.at(1101), n * 0.375, n * 0.015);
  EXPECT_NEAR(counts.at(1102), n * 0.125, n * 0.015);
}

TEST_F(LotteryMachineTest, RatesOutsideTheRangeAreClamped) {
  lottery_.setRareRateData(rare_.get());
  lottery_.setRareRate(5000);
  EXPECT_EQ(drawMany(300).count(100), 0u);  // clamped to 1024: always rare
  lottery_.setRareRate(-7);                 // clamped to 1: almost never rare
  // At 1 in 1024, 300 draws hold about 0.3 rare ones on average.
  EXPECT_GT(drawMany(300).at(100), 280);
}

TEST_F(LotteryMachineTest, EmptyCandidateListsGiveTheOrdinaryCreature) {
  lottery_.setZvkRateData(none_.get());
  lottery_.setRareRateData(none_.get());
  lottery_.setZvkRate(1024);
  // Both rates are at the top, so only the empty lists can lead to the ordinary creature.
  lottery_.setRareRate(1024);
  for (int i = 0; i < 100; ++i) {
    const MorvilDraw d = lottery_.drawMorvilId();
    EXPECT_EQ(d.morvilId, 100);
    EXPECT_GE(d.variant, 1);
    EXPECT_LE(d.variant, 3);
  }
  EXPECT_EQ(lottery_.zvkRollCount(), 0u);  // an empty ZVK set skips its roll
  EXPECT_FALSE(lottery_.hasRareCandidates());
  EXPECT_EQ(lottery_.drawRareMorvilId().morvilId, 100);
  lottery_.setRareRateData(nullptr);
  EXPECT_EQ(lottery_.drawRareMorvilId().morvilId, 100);
}

TEST_F(LotteryMachineTest, RarePickRollsOnceAndPicksByWeight) {
  lottery_.setRareRateData(rare_.get());
  std::map<int, int> counts;
  for (int i = 0; i < 4000; ++i) {
    const MorvilDraw d = lottery_.drawRareMorvilId();
    EXPECT_EQ(d.variant, 0);
    ++counts[d.morvilId];
  }
  // No rare rate is set, yet each call counts one roll and picks a candidate.
  EXPECT_EQ(lottery_.rareRollCount(), 4000u);
  EXPECT_NEAR(counts[1101], 3000, 120);
  EXPECT_EQ(counts.count(100), 0u);
}

}  // namespace
