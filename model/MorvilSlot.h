#pragma once
// A planting slot: owns its creature, forwards the area's commands to it as events, answers the
// creature's callbacks (harvest effect, reparenting for the flight, harvest report, spores) and shows
// the replant marker. MorvilScopSlot is the scoop that carries a creature while replanting.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Morvil.h"
#include "platform/engine/Color.h"
#include "platform/engine/Vec2.h"

namespace engine {
class Component;
class Node;
class Touch;
}  // namespace engine
class IAnimationNode;
class IEffectNode;
class Mold;
class SurveyArea;

class MorvilSlot : public GameObject::Morvil::IMorvilDelegate, public std::enable_shared_from_this<MorvilSlot> {
 public:
  enum MarkerState : int32_t { Hidden = 0, Off = 1, On = 2, Mark = 3 };
  static constexpr const char* MarkerPath = "gr/survey/anim/button_replant/Ui_marker.bin";
  static constexpr int SlotNodeUpdatePriority = 300;
  // The creature's hit rectangle in the slot node's space.
  static constexpr float HitX = -30.0f, HitY = -10.0f, HitWidth = 60.0f, HitHeight = 80.0f;

  // slotNode is retained; the marker goes into the area's harvesting layer, the effect (when the
  // effect list knows the name) under slotNode, stopped.
  MorvilSlot(engine::Node* slotNode, const std::shared_ptr<SurveyArea>& area, uint32_t attribute,
             std::string effectName, std::vector<int32_t> neighbours);
  ~MorvilSlot() override;
  MorvilSlot(const MorvilSlot&) = delete;
  MorvilSlot& operator=(const MorvilSlot&) = delete;

  // Takes the creature (destroying the previous one) and shows its node under slotNode.
  void setMorvil(std::unique_ptr<GameObject::Morvil> morvil);
  GameObject::Morvil* getMorvil() const { return morvil_.get(); }
  int32_t getMorvilState() const { return morvil_ ? morvil_->getState() : GameObject::kStateNone; }

  // Commands: each sends one event to the creature.
  void update(float deltaTime, float frameDeltaTime, float growthRate, bool catchUp);
  void tap();
  void swipe();
  void dryMorvil(bool catchUp);
  void forceGrowMorvil(bool catchUp);
  void sowSpore(uint32_t sporeId, float amount);
  // Plants a lottery-drawn creature (the ordinary one when the area has gone).
  void spawnMorvil(float reserveToEarlyRatio);
  void spawnSpecificMorvil(uint32_t id, int32_t variant, float reserveToEarlyRatio);
  // Covers the slot with the mold, hiding a rare creature under it.
  void spawnMold(Mold* mold);
  // Straight into the harvest animation, whatever the state.
  void harvest();

  bool isMorvilSpawnable() const;
  bool isMorvilHarvestable() const;
  bool isMorvilHarvesting() const;
  bool isSlotReplantable() const;
  bool isMorvilTouched(const engine::Touch* touch) const;
  bool isMorvilTouchedWithOffset(const engine::Touch* touch, const engine::Vec2& offset) const;
  bool isReplantableMorvilTouched(const engine::Touch* touch) const;

  void setMarkerState(int32_t state);
  // Exchanges the creatures (with everything they carry) of two slots.
  void swapMorvil(const std::shared_ptr<MorvilSlot>& other);
  // Tints "part 2" of the creature.
  void setMorvilColor(const engine::Color3B& color);

  // Creature callbacks.
  void willLaunch(GameObject::Morvil& morvil) override;
  void launched(GameObject::Morvil& morvil) override;
  void harvested(GameObject::Morvil& morvil) override;
  bool sowSpore(GameObject::Morvil& morvil, float amount) override;

  engine::Node* getSlotNode() const { return slotNode_; }
  IAnimationNode* getMarker() const { return marker_; }
  IEffectNode* getSlotEffect() const { return slotEffect_; }
  uint32_t getSlotAttribute() const { return slotAttribute_; }
  const std::string& getEffectName() const { return effectName_; }
  const std::vector<int32_t>& getNeighbours() const { return neighbours_; }

 protected:
  std::shared_ptr<SurveyArea> lockArea() const { return surveyArea_.lock(); }

 private:
  void attachMorvilNode();
  bool isPointInHitRect(const engine::Vec2& worldPoint) const;

  std::weak_ptr<SurveyArea> surveyArea_;
  std::unique_ptr<GameObject::Morvil> morvil_;
  engine::Node* slotNode_ = nullptr;
  IAnimationNode* marker_ = nullptr;
  engine::Component* markerCopy_ = nullptr;
  IEffectNode* slotEffect_ = nullptr;
  uint32_t slotAttribute_ = 0;
  std::string effectName_;
  std::vector<int32_t> neighbours_;
};

// The scoop: attribute 0, no effect, no neighbours; tells the area when its harvest begins and ends.
class MorvilScopSlot final : public MorvilSlot {
 public:
  MorvilScopSlot(engine::Node* anchor, const std::shared_ptr<SurveyArea>& area);
  void beginHarvest(GameObject::Morvil& morvil) override;
  void launched(GameObject::Morvil& morvil) override;
  void harvested(GameObject::Morvil& morvil) override;
};
