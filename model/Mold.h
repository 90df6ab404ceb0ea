#pragma once
// Molds: a pool of three (one of each kind) that cover empty slots, hide a rare creature, and vanish
// after two taps. A mold is a node placed under the covered creature's node (tag 6610); the creature
// waits in state 11 exactly as long as that child exists.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/ModelRecords.h"
#include "platform/engine/Node.h"

class IAnimationNode;
class MorvilSlot;
namespace engine {
class Touch;
}

class Mold : public engine::Node {
 public:
  using Properties = MoldProperties;
  enum Type : int32_t { Circle = 0, Cloud = 1, Square = 2 };
  enum State : int32_t { Alive = 0, Vanishing = 1, Dead = 2 };
  static constexpr int moldTag = 6610;
  static constexpr std::array<const char*, 3> MoldAnimSpritePaths = {"gr/morvil/anim/Mold/Mold_circle.bin",
                                                                     "gr/morvil/anim/Mold/Mold_cloud.bin",
                                                                     "gr/morvil/anim/Mold/Mold_square.bin"};

  // Autoreleased; none when the type has no file or the file cannot be read.
  static Mold* create(int32_t type);
  bool init(int32_t type);
  ~Mold() override;

  // Only when dead: one hit point, "birth" then "normal", alive.
  void activate();
  // Only when alive: the first tap shows "damaged", the next one "vanish".
  void damage();
  // Once "vanish" has ended: off the creature and dead.
  void update(float dt) override;
  void onEnter() override;
  void onExit() override;

  // Copies the record, then replays "vanish" or "normal" for a vanishing or alive mold.
  void setProperties(const Properties& properties);
  Properties getProperties() const { return properties_; }
  int32_t getState() const { return properties_.state; }
  int32_t getHitPoints() const { return properties_.hitPoints; }
  int32_t getSlotIndex() const { return properties_.slotIndex; }
  void setSlotIndex(int32_t index) { properties_.slotIndex = index; }
  // Resets to dead with no hit points, slot 0.
  void reset();
  IAnimationNode* getAnimationNode() const { return animation_; }

 protected:
  Mold() = default;

 private:
  Properties properties_{0, Dead, 0, 0};
  IAnimationNode* animation_ = nullptr;
};

class MoldManager {
 public:
  using Properties = MoldManagerProperties;
  static constexpr std::array<int32_t, 3> Molds = {Mold::Circle, Mold::Cloud, Mold::Square};

  MoldManager();
  ~MoldManager();
  MoldManager(const MoldManager&) = delete;
  MoldManager& operator=(const MoldManager&) = delete;

  bool isDeadMoldAvailable() const;
  // The first dead mold after activate(); none when every mold is in use.
  Mold* createIfPossible();
  // The first mold on the stage whose animation is hit takes damage, and the touch is taken (also when
  // that mold is vanishing). Molds off the stage are not tested.
  bool tap(const engine::Touch* touch);

  std::vector<Mold::Properties> getMoldStates() const;
  Properties getProperties() const { return {getMoldStates()}; }
  // Resets and restores the first min(3, records) molds onto the slots' creatures; a record whose
  // slot index is not a slot leaves its mold dead and detached. Molds beyond the records stay.
  void setMoldStates(const std::vector<std::shared_ptr<MorvilSlot>>& slots,
                     const std::vector<Mold::Properties>& records);
  void setProperties(const std::vector<std::shared_ptr<MorvilSlot>>& slots, const Properties& properties) {
    setMoldStates(slots, properties.molds);
  }
  Mold* getMold(size_t index) const { return index < pool_.size() ? pool_[index] : nullptr; }

 private:
  std::array<Mold*, 3> pool_{};
};
