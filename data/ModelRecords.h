#pragma once
// The gameplay model's records that live in GameState and travel in the saved game. They are declared
// here, below the model, so the data layer holds them without depending on it; the model's classes
// name them (Food::Properties is FoodProperties, and so on). Every field starts at zero, so a short
// saved entry leaves defined values.

#include <cstdint>
#include <vector>

// The creature of one planting slot.
struct MorvilState {
  int32_t state = 0;  // GameObject::State number; a saved record never holds 8 or 9
  int32_t morvilId = 0;
  int32_t baseMorvilId = 0;
  int32_t variant = 0;
  int32_t baseVariant = 0;
  float reserveToEarlyRatio = 0.0f;
  float progress = 0.0f;

  bool operator==(const MorvilState&) const = default;
};

// The current area's food.
struct FoodProperties {
  float remainingTime = 0.0f;  // seconds, never below 0
  int32_t foodIndex = 0;

  bool operator==(const FoodProperties&) const = default;
};

// The current area's dryer.
struct DryerProperties {
  uint32_t dryState = 0;     // 0 waiting for the first drying, 1 drying repeatedly
  float elapsedTime = 0.0f;  // seconds in that phase

  bool operator==(const DryerProperties&) const = default;
};

// One mold of the pool.
struct MoldProperties {
  uint32_t type = 0;
  int32_t state = 0;
  int32_t hitPoints = 0;
  int32_t slotIndex = 0;

  bool operator==(const MoldProperties&) const = default;
};

// The pool's molds in pool order.
struct MoldManagerProperties {
  std::vector<MoldProperties> molds;

  bool operator==(const MoldManagerProperties&) const = default;
};
