/*
 * Checks how Food reads its table, feeds, runs down and recovers from bad indexes. Food and the
 * test share one FoodProperties record: the cases change record_ after building Food and expect
 * the next call to work on the new values.
 */
#include "model/Food.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

class FoodTest : public testsupport::WritableFolderTest {
 protected:
  FoodProperties record_;
};

TEST_F(FoodTest, ReadsTheFoodTable) {
  Food food(record_);
  ASSERT_EQ(food.getNumberOfEntries(), 4u);
  record_.foodIndex = 3;
  const FoodEntry e = food.getCurrentFoodEntry();
  EXPECT_FLOAT_EQ(e.duration(), 43200.0f);
  EXPECT_FLOAT_EQ(e.rareBonus(), 32.0f);
  EXPECT_FLOAT_EQ(e.spawnInterval(), 12.0f);
  EXPECT_FLOAT_EQ(e.nutritionFactor(), 1.0f);
}

TEST_F(FoodTest, FeedingReplacesWhatWasLeft) {
  Food food(record_);
  record_ = {500.0f, 1};
  EXPECT_TRUE(food.feedFood(0));
  // Entry 0 lasts 900 s; feeding sets that time and drops the 500 s left.
  EXPECT_EQ(record_, (FoodProperties{900.0f, 0}));
  food.consume(100.0f);
  EXPECT_FLOAT_EQ(food.getRemainingTime(), 800.0f);
  food.consume(1000.0f);
  EXPECT_FLOAT_EQ(food.getRemainingTime(), 0.0f);
  EXPECT_FALSE(food.hasFood());
  EXPECT_EQ(record_.foodIndex, 0);  // the index stays after the food runs out
}

TEST_F(FoodTest, IndexesOutsideTheTableMeanNoFood) {
  Food food(record_);
  record_ = {300.0f, 2};
  // -1 and 4 are the nearest misses around the valid indexes 0 to 3.
  for (int32_t bad : {-1, 4, 1000}) {
    EXPECT_FALSE(food.feedFood(bad));
    EXPECT_EQ(record_, (FoodProperties{300.0f, 2}));
  }
  record_ = {300.0f, 17};  // from a saved game
  EXPECT_FLOAT_EQ(food.getCurrentFoodEntry().duration(), 0.0f);
  EXPECT_FLOAT_EQ(food.getRemainingRatio(), 0.0f);
  food.validate();
  EXPECT_EQ(record_, (FoodProperties{0.0f, 0}));
}

TEST_F(FoodTest, SpawnIntervalAndRatio) {
  Food food(record_);
  food.feedFood(1);
  EXPECT_FLOAT_EQ(food.getSpawnInterval(2.0f), 10.0f);
  EXPECT_FLOAT_EQ(food.getSpawnInterval(30.0f), 1.0f);  // never below 1 s
  EXPECT_FLOAT_EQ(food.getRemainingRatio(), 1.0f);
  food.consume(900.0f);
  // 900 s used and 0.75 left put entry 1's full time at 3600 s: 2700 / 3600.
  EXPECT_FLOAT_EQ(food.getRemainingRatio(), 0.75f);
}

}  // namespace
