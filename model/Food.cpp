/*
 * Loads the food table into memory once and looks entries up in it on each call, while the fed
 * index and remaining time stay in the caller's record. Lookups pass through isValidIndex first,
 * so an unreadable table acts like one with no entries: feeding is refused and the ratio is 0.
 */
#include "model/Food.h"

#include <algorithm>

#include "platform/engine/FileUtils.h"

namespace {

const flatbuffers::Vector<const FoodEntry*>* entriesOf(const std::vector<uint8_t>& data) {
  // GetRoot reads a root offset from the first bytes, so a shorter buffer, such as an empty one,
  // must be turned away first.
  if (data.size() < sizeof(flatbuffers::uoffset_t)) return nullptr;
  const auto* root = flatbuffers::GetRoot<GameData::Food::Root>(data.data());
  return root ? root->entries() : nullptr;
}

}  // namespace

Food::Food(Properties& properties)
    : properties_(&properties), data_(engine::FileUtils::getInstance()->getDataFromFile("gd/fd.bin")) {}

size_t Food::getNumberOfEntries() const {
  const auto* entries = entriesOf(data_);
  return entries ? entries->size() : 0;
}

bool Food::isValidIndex(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < getNumberOfEntries(); }

void Food::validate() {
  if (isValidIndex(properties_->foodIndex)) return;
  properties_->foodIndex = 0;
  properties_->remainingTime = 0.0f;
}

bool Food::feedFood(int32_t index) {
  if (!isValidIndex(index)) return false;
  properties_->foodIndex = index;
  // A valid index implies a non-null entry list, so the result is dereferenced unchecked.
  properties_->remainingTime =
      std::max(entriesOf(data_)->Get(static_cast<flatbuffers::uoffset_t>(index))->duration(), 0.0f);
  return true;
}

FoodEntry Food::getCurrentFoodEntry() const {
  if (!isValidIndex(properties_->foodIndex)) return FoodEntry();
  return *entriesOf(data_)->Get(static_cast<flatbuffers::uoffset_t>(properties_->foodIndex));
}

void Food::consume(float step) { properties_->remainingTime = std::max(properties_->remainingTime - step, 0.0f); }

float Food::getRemainingRatio() const {
  const float duration = getCurrentFoodEntry().duration();
  // Also stops the division for the all-zero entry of an invalid index.
  if (!(duration > 0.0f)) return 0.0f;
  return std::min(properties_->remainingTime / duration, 1.0f);
}

float Food::getSpawnInterval(float environmentNutrition) const {
  const FoodEntry entry = getCurrentFoodEntry();
  // Interval 10 and factor 3 give 4 at nutrition 2; nutrition 4 would give -2 and is raised to 1.
  return std::max(entry.spawnInterval() - environmentNutrition * entry.nutritionFactor(), 1.0f);
}
