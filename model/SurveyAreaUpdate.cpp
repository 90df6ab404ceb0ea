// The area's update by wall-clock time, the replay of absences, food, spawning and the lottery.
#include <algorithm>

#include "data/DebugAidState.h"
#include "data/StateFileManager.h"
#include "model/ModelServices.h"
#include "model/Mold.h"
#include "model/MorvilSlot.h"
#include "model/SurveyArea.h"
#include "model/TimeReplay.h"
#include "platform/os/Clock.h"

namespace {

// One accumulator for the whole process, not per area: it survives area objects and mode changes.
float autosaveAccumulator = 0.0f;

// Falls back to 1 when the debug block is absent or of another type, as the cast then yields null.
float timeScale() {
  const auto& block = GameState::getInstance()->getExtraState(DebugAidState::Tag);
  const auto* debug = dynamic_cast<const DebugAidState*>(block.get());
  return debug ? static_cast<float>(debug->timeScale) : 1.0f;
}

}  // namespace

float SurveyArea::getAutosaveAccumulator() { return autosaveAccumulator; }
void SurveyArea::setAutosaveAccumulator(float seconds) { autosaveAccumulator = seconds; }

// While replanting, time still passes for the area, but the autosave neither counts nor saves. In
// any other mode than these two nothing advances and lastUpdate_ stays put, so the next running
// update covers the gap.
void SurveyArea::update(float dt) {
  if (mode_ == Replanting) {
    updateNormal(dt, false);
    // Comes after the slots have been updated, so the markers show their current state.
    setMarkers();
  } else if (mode_ == Normal) {
    updateNormal(dt, true);
  }
  if (scopNode_) scopNode_->setVisible(replantSource_ >= 0 || scopHarvesting_);
}

void SurveyArea::updateNormal(float dt, bool autosaveAllowed) {
  if (autosaveAllowed) {
    autosaveAccumulator = std::min(autosaveAccumulator + dt, AutosaveAccumulatorCap);
    if (autosaveAccumulator > AutosaveInterval) {
      bool harvesting = scopSlot_ && scopSlot_->isMorvilHarvesting();
      for (const auto& slot : slots_) harvesting = harvesting || slot->isMorvilHarvesting();
      // A harvest in progress postpones the save without clearing the accumulator, so the next
      // normal update tries again.
      if (!harvesting) {
        StateFileManager::getInstance()->saveState();  // a failure waits for the next autosave
        autosaveAccumulator = 0.0f;
      }
    }
  }
  const int64_t now = os::nowMicros();
  // Wall-clock time, not dt, drives the area: a gap of 2,500,000 microseconds at scale 1 gives 2.5
  // seconds. If the clock was set back, the negative gap becomes 0 and nothing is undone.
  const float elapsed =
      static_cast<float>(std::max<double>(static_cast<double>(now - lastUpdate_) / 1000000.0, 0.0)) * timeScale();
  lastUpdate_ = os::nowMicros();
  // Elapsed time is replayed in chunks. With food, a chunk is a tenth of the spawn interval, so an
  // interval of 30 seconds gives chunks of 3 and the spawn timer grows by about 0.1 in each.
  TimeReplay::run(
      elapsed, [this] { return food_.hasFood() ? getSpawnInterval() / 10.0f : TimeReplay::ChunkWithoutFood; },
      [this, dt](float step, bool catchUp) { updateNormalSub(step, dt, catchUp); });
}

// Advances one chunk: step is the simulated time, dt the frame time passed along to the slots.
// Food is used first, then spawning is decided, and the slots are updated last.
void SurveyArea::updateNormalSub(float step, float dt, bool catchUp) {
  const std::vector<int> spawnable = getSpawnableSlotsIndexes();
  if (!slots_.empty() && spawnable.size() == slots_.size() && food_.hasFood()) spawnTimer_ = EmptyAreaSpawnTimer;
  food_.consume(step);
  notifyFoodRemainingRatioChanged();
  // Taken after the food was used up: the chunk in which it runs out grows nothing.
  const float rate = getGrowthRate();
  spawnTimer_ += rate * step;
  // Passing 1 means one full spawn interval has gone by. At most one spawn happens per chunk, and
  // the reset to 0 drops any excess.
  if (rate > 0.0f && spawnTimer_ > 1.0f) {
    bool spawned = false;
    // A mold rate of 0 skips the roll entirely. Other values are held within 1 to 1024, so -5 acts
    // as 1. If no mold can be placed, a creature is planted instead.
    if (moldRate_ != 0 && moldRoll_.roll() <= std::clamp(moldRate_, 1, 1024)) spawned = spawnMold();
    if (!spawned) spawnMorvil();
    spawnTimer_ = 0.0f;
  }
  if (food_.hasFood()) {
    // Food restarts the drying count, so time spent without food earlier does not add to a later
    // shortage.
    dryer_.resetCounter();
  } else {
    dryer_.process(slots_, step);
  }
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i]->update(step, dt, static_cast<int32_t>(i) == replantSource_ ? 0.0f : rate, catchUp);
  }
  if (scopSlot_) scopSlot_->update(step, dt, 0.0f, catchUp);
}

std::vector<int> SurveyArea::getSpawnableSlotsIndexes() const {
  std::vector<int> indexes;
  for (size_t i = 0; i < slots_.size(); ++i) {
    // The source slot is kept out so that nothing is planted where the carried creature may have
    // to return.
    if (static_cast<int32_t>(i) != replantSource_ && slots_[i]->isMorvilSpawnable())
      indexes.push_back(static_cast<int>(i));
  }
  return indexes;
}

void SurveyArea::notifyFoodRemainingRatioChanged() {
  const float ratio = food_.getRemainingRatio();
  notify([ratio](IObserver& o) { o.foodRemainingRatioChanged(ratio); });
}

float SurveyArea::getSpawnInterval() const { return food_.getSpawnInterval(environmentNutrition_); }

float SurveyArea::getGrowthRate() const { return food_.hasFood() ? 1.0f / getSpawnInterval() : 0.0f; }

void SurveyArea::feedFood(int32_t index) {
  if (!food_.feedFood(index)) return;
  applyRareRate();
}

bool SurveyArea::spawnMorvil() {
  std::vector<int> candidates = getSpawnableSlotsIndexes();
  if (candidates.empty()) return false;
  // Compared before the list is moved into the picker. An entirely free area plants at ratio 0;
  // otherwise the reserve picker supplies the ratio.
  const float ratio = candidates.size() == slots_.size() ? 0.0f : reservePicker_.getRandomValue();
  slotPicker_.setUniformValues(std::move(candidates));
  slots_[static_cast<size_t>(slotPicker_.getRandomValue())]->spawnMorvil(ratio);
  return true;
}

bool SurveyArea::spawnMold() {
  if (!molds_->isDeadMoldAvailable()) return false;
  // A mold hides a rare creature: without rare candidates a creature is planted instead.
  if (!lottery_.hasRareCandidates()) return false;
  std::vector<int> candidates = getSpawnableSlotsIndexes();
  if (candidates.empty()) return false;
  slotPicker_.setUniformValues(std::move(candidates));
  // Taken only after the rare-candidate and free-slot checks, so those failures use up no mold.
  Mold* mold = molds_->createIfPossible();
  if (!mold) return false;
  const int slot = slotPicker_.getRandomValue();
  mold->setSlotIndex(slot);
  slots_[static_cast<size_t>(slot)]->spawnMold(mold);
  GameState* state = GameState::getInstance();
  const uint32_t count = ++state->moldSpawnCount;
  notify([count](IObserver& o) { o.moldSpawned(count); });
  return true;
}

void SurveyArea::spawnInitialMorvils() {
  // Starts the clock here, so the first update does not replay time from before the planting.
  lastUpdate_ = os::nowMicros();
  std::vector<int> candidates = getSpawnableSlotsIndexes();
  std::mt19937 generator = RandomUtils::makeGenerator();
  // Shuffles from the end: with five candidates, the first pass swaps the last with one of all
  // five. The first n entries are then distinct slots in random order.
  for (size_t i = candidates.size(); i > 1; --i) {
    std::swap(candidates[i - 1], candidates[RandomUtils::uniformBelow(generator, static_cast<uint32_t>(i))]);
  }
  const size_t n = std::min<size_t>(candidates.size(), InitialPlantingLimit);
  for (size_t i = 0; i < n; ++i) {
    MorvilSlot& slot = *slots_[static_cast<size_t>(candidates[i])];
    slotPicker_.setUniformValues({1, 2, 3});
    const int variant = slotPicker_.getRandomValue();
    slot.spawnSpecificMorvil(LotteryMachine::NormalMorvilId, variant, InitialPlantingRatio);
    slot.forceGrowMorvil(true);
    // After the forced growth, one catch-up step of 2 seconds at rate 3 moves the new creature on
    // right away.
    slot.update(2.0f, 2.0f, 3.0f, true);
  }
}

void SurveyArea::forceGrowAllMorvils() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    // The loop index only sets the number of attempts, as spawnMorvil picks its own slot and does
    // nothing once none is free.
    if (static_cast<int32_t>(i) != replantSource_) spawnMorvil();
  }
  setCurrentLevelParam();
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (static_cast<int32_t>(i) != replantSource_) slots_[i]->forceGrowMorvil(false);
  }
}
