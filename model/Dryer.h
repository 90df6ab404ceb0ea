#pragma once
// Dries grown creatures once the food has run out: the first one after the first drying time, then one
// more every repeat drying time while any adult or mutating creature is left. The record lives in
// GameState.

#include <cstdint>
#include <vector>

#include "data/ModelRecords.h"
#include "model/RandomUtils.h"

class Dryer {
 public:
  using Properties = DryerProperties;
  enum DryState : uint32_t { WaitingForFirstDrying = 0, DryingRepeatedly = 1 };
  static constexpr int AdultState = 4;
  static constexpr int MutatingState = 13;

  explicit Dryer(Properties& properties) : properties_(&properties) {}

  void setDryingTime(float first, float repeat) {
    firstDryingTime_ = first;
    repeatDryingTime_ = repeat;
  }
  float getFirstDryingTime() const { return firstDryingTime_; }
  float getRepeatDryingTime() const { return repeatDryingTime_; }

  // Back to waiting for the first drying (every step while food remains).
  void resetCounter() {
    properties_->dryState = WaitingForFirstDrying;
    properties_->elapsedTime = 0.0f;
  }

  // Indexes, in order, of the slots whose creature is adult or mutating. A slot is pointer-like with
  // getMorvilState() and dryMorvil(bool).
  template <class Slots>
  static std::vector<int> getDryableSlotIds(const Slots& slots) {
    std::vector<int> ids;
    for (size_t i = 0; i < slots.size(); ++i) {
      const int state = slots[i]->getMorvilState();
      if (state == AdultState || state == MutatingState) ids.push_back(static_cast<int>(i));
    }
    return ids;
  }

  // Advances the dryer by step seconds (called every step without food).
  template <class Slots>
  void process(const Slots& slots, float step) {
    properties_->elapsedTime += step;
    if (properties_->dryState == DryingRepeatedly) {
      if (!(properties_->elapsedTime > repeatDryingTime_)) return;
    } else if (properties_->dryState == WaitingForFirstDrying) {
      if (!(properties_->elapsedTime > firstDryingTime_)) return;
      properties_->dryState = DryingRepeatedly;
    } else {
      return;
    }
    properties_->elapsedTime = 0.0f;
    std::vector<int> candidates = getDryableSlotIds(slots);
    if (candidates.empty()) {
      properties_->dryState = WaitingForFirstDrying;
      return;
    }
    slotPicker_.setUniformValues(std::move(candidates));
    slots[static_cast<size_t>(slotPicker_.getRandomValue())]->dryMorvil(false);
  }

  const Properties& properties() const { return *properties_; }

 private:
  RandomUtils::WeightedDice<int> slotPicker_;
  float firstDryingTime_ = 3600.0f;
  float repeatDryingTime_ = 3600.0f;
  Properties* properties_;
};
