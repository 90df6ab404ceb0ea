#pragma once
// The current area's food: which food was fed last and how much of it is left. The record lives in
// GameState (so it is saved with the game); the food table "gd/fd.bin" is read at construction.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/ModelRecords.h"
#include "food_generated.h"

using FoodEntry = GameData::Food::FoodEntry;
static_assert(sizeof(FoodEntry) == 16);

class Food {
 public:
  using Properties = FoodProperties;

  // Binds the record (which must outlive the food) and reads the food table.
  explicit Food(Properties& properties);

  // A saved index outside the table means no food: index 0, nothing left.
  void validate();
  // Feeding replaces what was left with the entry's duration. False, changing nothing, for an index
  // outside the table.
  bool feedFood(int32_t index);

  // The entry at the current index; all zeros when the index is outside the table.
  FoodEntry getCurrentFoodEntry() const;
  size_t getNumberOfEntries() const;
  bool isValidIndex(int32_t index) const;

  float getRemainingTime() const { return properties_->remainingTime; }
  bool hasFood() const { return properties_->remainingTime > 0.0f; }
  // Remaining time falls by step, never below 0.
  void consume(float step);
  // min(remaining / duration, 1); 0 for an entry of duration 0.
  float getRemainingRatio() const;
  // Seconds between spawns: max(interval - nutrition * factor, 1).
  float getSpawnInterval(float environmentNutrition) const;

  const Properties& properties() const { return *properties_; }

 private:
  Properties* properties_;
  std::vector<uint8_t> data_;
};
