// One-finger input on the area: molds first, then taps and swipes on creatures; in replanting mode the
// scoop carries one creature to another slot or onto the harvest button.
#include "model/ISurveyAreaNode.h"
#include "model/ModelServices.h"
#include "model/Mold.h"
#include "model/MorvilSlot.h"
#include "model/SurveyArea.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/Touch.h"

namespace {

// Shift between the finger and the carried creature. Drawing the scoop, finding the drop slot and
// testing the harvest button all use it, so the hit tests follow the scoop and not the fingertip.
// Picking a creature up uses the plain touch point.
const engine::Vec2 CarryOffset(0.0f, SurveyArea::CarryOffsetY);

}  // namespace

void SurveyArea::installTouchListener() {
  if (!areaNode_) return;
  auto* listener = engine::EventListenerTouchOneByOne::create();
  // Touches are passed on, so other listeners can react to the same finger.
  listener->setSwallowTouches(false);
  // The callbacks hold a weak pointer: a strong one would let the listener keep the area alive.
  // Each callback locks it first and does nothing once the area is gone.
  std::weak_ptr<SurveyArea> weak = weak_from_this();
  listener->onTouchBegan = [weak](engine::Touch* touch, engine::Event*) {
    auto self = weak.lock();
    // The result decides whether this listener receives the later moves and the end of the same
    // touch.
    return self && self->onTouchBegan(touch);
  };
  listener->onTouchMoved = [weak](engine::Touch* touch, engine::Event*) {
    if (auto self = weak.lock()) self->onTouchMoved(touch);
  };
  listener->onTouchEnded = [weak](engine::Touch* touch, engine::Event*) {
    if (auto self = weak.lock()) self->onTouchEnded(touch);
  };
  listener->onTouchCancelled = [weak](engine::Touch*, engine::Event*) {
    auto self = weak.lock();
    if (self && self->getMode() == Replanting) self->cancelReplanting();
  };
  areaNode_->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, areaNode_);
}

// The area must already be owned by a shared_ptr, or shared_from_this throws. The slot is built
// before its creature because the creature's constructor takes the slot.
std::shared_ptr<MorvilSlot> SurveyArea::makeScopSlot() {
  engine::Node* anchor = scopNode_ ? scopNode_->getNodeByName("null_morvil") : nullptr;
  auto self = shared_from_this();
  auto slot = std::make_shared<MorvilScopSlot>(anchor ? anchor : scopNode_, self);
  slot->setMorvil(std::make_unique<GameObject::Morvil>(self, slot));
  scopSlot_ = slot;
  return slot;
}

void SurveyArea::changeMode(Mode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  if (mode == Replanting) {
    // Created on first entry and kept for later ones, so onTouchBegan finds a scoop slot in this
    // mode.
    if (!scopSlot_) makeScopSlot();
    setMarkers();
    if (harvestButton_) harvestButton_->setVisible(true);
  } else {
    // Must run before the markers are hidden, because cancelling sets the source slot's marker to
    // Off.
    cancelReplanting();
    for (const auto& slot : slots_) slot->setMarkerState(MorvilSlot::Hidden);
    if (harvestButton_) harvestButton_->setVisible(false);
  }
}

// The source slot wins over the drop target, and the target over merely replantable slots. With
// source 2 and target 4, slot 2 gets Mark, slot 4 gets On, and other replantable slots get Off.
// Since update calls this each frame while replanting, markers set elsewhere in that mode last
// only until then.
void SurveyArea::setMarkers() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    int32_t marker = MorvilSlot::Hidden;
    if (index == replantSource_) {
      marker = MorvilSlot::Mark;
    } else if (index == dropTarget_) {
      marker = MorvilSlot::On;
    } else if (slots_[i]->isSlotReplantable()) {
      marker = MorvilSlot::Off;
    }
    slots_[i]->setMarkerState(marker);
  }
}

// Undoes the pickup by repeating the same swap between source slot and scoop. It leaves
// replantSource_ set, so the caller must clear it, or a second call would swap the creature back
// out.
void SurveyArea::returnCarriedMorvil() {
  if (replantSource_ < 0 || !scopSlot_ || static_cast<size_t>(replantSource_) >= slots_.size()) return;
  slots_[static_cast<size_t>(replantSource_)]->swapMorvil(scopSlot_);
}

void SurveyArea::cancelReplanting() {
  if (replantSource_ < 0) return;
  dropTarget_ = -1;
  if (static_cast<size_t>(replantSource_) < slots_.size()) {
    slots_[static_cast<size_t>(replantSource_)]->setMarkerState(MorvilSlot::Off);
  }
  returnCarriedMorvil();
  // Cleared only after the return, which needs the index to find the slot.
  replantSource_ = -1;
  if (scopNode_) scopNode_->setVisible(false);
  if (harvestButton_) harvestButton_->setAnimationIfDifferent("off");
  ModelServices::get().playSe("MrvLand");
}

void SurveyArea::placeScop(const engine::Touch* touch) {
  if (!scopNode_ || !areaNode_) return;
  scopNode_->setPosition(areaNode_->convertToNodeSpace(touch->getLocation() + CarryOffset));
}

void SurveyArea::resetMorvilColors() {
  for (const auto& slot : slots_) slot->setMorvilColor(engine::Color3B::WHITE);
}

// If several replantable slots lie under the shifted point, the highest index wins: hits on 3 and
// 5 give 5. No hit gives -1.
int32_t SurveyArea::findDropTarget(const engine::Touch* touch) const {
  // One rule while moving and at the drop: the slot highlighted is the slot that gets the creature.
  int32_t target = -1;
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i]->isSlotReplantable() && slots_[i]->isMorvilTouchedWithOffset(touch, CarryOffset)) {
      target = static_cast<int32_t>(i);
    }
  }
  return target;
}

bool SurveyArea::onTouchBegan(const engine::Touch* touch) {
  if (!touch) return false;
  if (mode_ == Normal) {
    // A tap taken by a mold ends the touch here, so it neither taps nor swipes the creatures
    // beneath.
    if (molds_->tap(touch)) return false;
    for (const auto& slot : slots_) {
      if (slot->isMorvilTouched(touch)) slot->tap();
    }
    return true;
  }
  if (mode_ != Replanting) return false;
  dropTarget_ = -1;
  // One creature is carried at a time. A second finger is refused during a carry, and so is a new
  // pickup while the scoop is still harvesting.
  if (scopHarvesting_ || replantSource_ >= 0 || !scopSlot_) return false;
  for (size_t i = 0; i < slots_.size(); ++i) {
    MorvilSlot& slot = *slots_[i];
    if (!slot.isReplantableMorvilTouched(touch)) continue;
    replantSource_ = static_cast<int32_t>(i);
    // The sound is picked before the swap, while the slot still holds the touched creature.
    ModelServices::get().playSe(slot.isMorvilHarvestable() ? "CryNormal" : "CryChild");
    // From here the scoop slot holds the creature and the source slot holds what was in the scoop.
    // The source index keeps that slot out of spawning and growth until the carry ends.
    slots_[i]->swapMorvil(scopSlot_);
    if (scopNode_) {
      scopNode_->setVisible(true);
      scopNode_->setAnimationIfDifferent("normal");
    }
    placeScop(touch);
    slot.setMarkerState(MorvilSlot::Mark);
    return true;
  }
  return false;
}

void SurveyArea::onTouchMoved(const engine::Touch* touch) {
  if (!touch) return;
  if (mode_ == Normal) {
    for (const auto& slot : slots_) {
      if (slot->isMorvilTouched(touch)) slot->swipe();
    }
    return;
  }
  if (mode_ != Replanting || replantSource_ < 0) return;
  placeScop(touch);
  // Only stored here; the marker itself changes when the next update calls setMarkers.
  dropTarget_ = findDropTarget(touch);
  resetMorvilColors();
  if (harvestButton_) {
    const bool over = scopSlot_->isMorvilHarvestable() && harvestButton_->isHitWithOffset(touch, CarryOffset);
    harvestButton_->setAnimationIfDifferent(over ? "on" : "off");
  }
}

// Ends a carry in one of three ways: drop on a slot, harvest on the button, or return to the
// source. Each branch sets replantSource_ to -1, which keeps the later branches from running.
void SurveyArea::onTouchEnded(const engine::Touch* touch) {
  if (!touch || mode_ != Replanting || replantSource_ < 0 || scopHarvesting_) return;
  dropTarget_ = -1;
  placeScop(touch);
  const int32_t target = findDropTarget(touch);
  if (target >= 0) {
    // The creature goes home first, and then the two slots swap. From source 2 to target 5, it
    // moves from scoop to slot 2 and then to slot 5, while the former content of slot 5 ends up in
    // slot 2 and the scoop gets its own back.
    returnCarriedMorvil();
    slots_[static_cast<size_t>(target)]->swapMorvil(slots_[static_cast<size_t>(replantSource_)]);
    slots_[static_cast<size_t>(target)]->setMarkerState(MorvilSlot::Off);
    replantSource_ = -1;
    ModelServices::get().playSe("MrvLand");
  }
  if (replantSource_ >= 0 && scopSlot_->isMorvilHarvestable() && harvestButton_ &&
      harvestButton_->isHitWithOffset(touch, CarryOffset)) {
    scopSlot_->harvest();
    // The creature stays in the scoop for its harvest. This flag keeps the scoop visible after the
    // source index is cleared and blocks new pickups.
    scopHarvesting_ = true;
    replantSource_ = -1;
  }
  for (const auto& slot : slots_) slot->setMarkerState(MorvilSlot::Off);
  // A source still set means neither a drop nor a harvest took place.
  if (replantSource_ >= 0) {
    returnCarriedMorvil();
    replantSource_ = -1;
    ModelServices::get().playSe("MrvLand");
  }
  resetMorvilColors();
  if (!harvestButton_) return;
  if (scopHarvesting_) {
    harvestButton_->setAnimation("on");
    harvestButton_->runAction(engine::FadeOut::create(ButtonFadeSeconds));
  } else {
    harvestButton_->setAnimation("off");
  }
}

void SurveyArea::setScopAnimationToLaunch() {
  if (scopNode_) scopNode_->setAnimation("harvest");
}

void SurveyArea::setScopToSurveyAreaNodeChild() {
  if (!harvestButton_) return;
  harvestButton_->setAnimation("off");
  // Starts from fully transparent so the fade-in is visible, bringing back the button that was
  // faded out when the scoop harvest began.
  harvestButton_->setOpacity(0);
  harvestButton_->runAction(engine::FadeIn::create(ButtonFadeSeconds));
}

// Returns true when nothing is going on: no creature carried, no slot harvesting, aerial or
// harvested, and no scoop harvest. Any one of these gives false.
bool SurveyArea::duringHarvesting() const {
  if (replantSource_ >= 0) return false;
  for (const auto& slot : slots_) {
    const int32_t s = slot->getMorvilState();
    if (s == GameObject::kStateHarvesting || s == GameObject::kStateAerial || s == GameObject::kStateHarvested) {
      return false;
    }
  }
  return !scopHarvesting_;
}
