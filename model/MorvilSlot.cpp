/*
 * Ties one creature to its place in the survey area. Commands become events for the creature's
 * state machine, and its callbacks return here to start the effect, move its node between slot
 * node and harvesting layer, and pass harvests and spores on to the area. The area is held weakly
 * and locked for each use, so a slot may outlive it. Commands need a creature, so setMorvil comes
 * first; the state queries treat a slot without one as state 0. The scoop reuses all of this and
 * adds area calls around its harvest.
 */
#include "model/MorvilSlot.h"

#include <numbers>

#include "model/ModelServices.h"
#include "model/Mold.h"
#include "model/SurveyArea.h"
#include "platform/engine/Component.h"
#include "platform/engine/Touch.h"

using GameObject::Event;
using GameObject::Morvil;

MorvilSlot::MorvilSlot(engine::Node* slotNode, const std::shared_ptr<SurveyArea>& area, uint32_t attribute,
                       std::string effectName, std::vector<int32_t> neighbours)
    : surveyArea_(area),
      slotNode_(slotNode),
      slotAttribute_(attribute),
      effectName_(std::move(effectName)),
      neighbours_(std::move(neighbours)) {
  if (slotNode_) slotNode_->retain();
  ModelServices& services = ModelServices::get();
  marker_ = services.createAnimationNode(MarkerPath, "");
  if (marker_) {
    marker_->retain();
    marker_->setCascadeColorEnabled(false);
    if (slotNode_) {
      // The marker hangs in the harvesting layer and so does not inherit the slot's transform;
      // this component on the slot node links the two.
      markerCopy_ = services.createCopyTransformComponent(marker_);
      if (markerCopy_) {
        markerCopy_->retain();
        slotNode_->addComponent(markerCopy_);
      }
      slotNode_->scheduleUpdateWithPriority(SlotNodeUpdatePriority);
    }
    if (engine::Node* layer = area ? area->getHarvestingNode() : nullptr) layer->addChild(marker_);
    marker_->setVisible(false);
    marker_->setAnimationIfDifferent("off");
  }
  if (!effectName_.empty() && slotNode_) {
    slotEffect_ = services.createEffect(effectName_);
    if (slotEffect_) {
      slotEffect_->retain();
      slotNode_->addChild(slotEffect_);
      // Stays stopped until willLaunch starts it.
      slotEffect_->stop();
    }
  }
}

MorvilSlot::~MorvilSlot() {
  if (slotEffect_) {
    slotEffect_->removeFromParentAndCleanup(true);
    slotEffect_->release();
  }
  if (marker_) {
    // The harvesting layer outlives the slots: a marker left in it would stay there for good.
    marker_->removeFromParentAndCleanup(true);
    marker_->release();
  }
  if (markerCopy_) {
    if (slotNode_) slotNode_->removeComponent(markerCopy_);
    markerCopy_->release();
  }
  // The creature's destructor only gives up its own reference, so a node still attached would stay
  // in the scene.
  if (morvil_ && morvil_->getNode()) morvil_->getNode()->removeFromParentAndCleanup(true);
  morvil_.reset();
  // Released last, because the steps above still detach things from it.
  if (slotNode_) slotNode_->release();
}

void MorvilSlot::setMorvil(std::unique_ptr<Morvil> morvil) {
  // Detached while the old creature still exists; after the move its node could no longer be
  // reached from here.
  if (morvil_ && morvil_->getNode()) morvil_->getNode()->removeFromParentAndCleanup(true);
  morvil_ = std::move(morvil);
  if (morvil_ && morvil_->getNode()) morvil_->getNode()->setCascadeColorEnabled(true);
  attachMorvilNode();
}

void MorvilSlot::attachMorvilNode() {
  if (!morvil_ || !morvil_->getNode() || !slotNode_) return;
  engine::Node* node = morvil_->getNode();
  // A node already in place is left alone, so calling this again is harmless.
  if (node->getParent() == slotNode_) return;
  node->retain();
  // No cleanup, since the node is only changing parents. The retain around the move covers the
  // moment when it has none.
  node->removeFromParentAndCleanup(false);
  slotNode_->addChild(node);
  node->release();
}

void MorvilSlot::update(float deltaTime, float frameDeltaTime, float growthRate, bool catchUp) {
  Event e;
  e.type = GameObject::Update;
  e.deltaTime = deltaTime;
  e.frameDeltaTime = frameDeltaTime;
  e.growthRate = growthRate;
  // Sent with each update because the adult state compares it with the creature's mutation
  // trigger. After a swap the creature therefore feels its new slot's attribute.
  e.slotAttribute = static_cast<int32_t>(slotAttribute_);
  morvil_->sendEvent(e, catchUp);
}

void MorvilSlot::tap() { morvil_->sendEvent(Event{GameObject::Tap}, false); }

void MorvilSlot::swipe() { morvil_->sendEvent(Event{GameObject::Swipe}, false); }

void MorvilSlot::dryMorvil(bool catchUp) { morvil_->sendEvent(Event{GameObject::Dry}, catchUp); }

void MorvilSlot::forceGrowMorvil(bool catchUp) { morvil_->sendEvent(Event{GameObject::ForceGrow}, catchUp); }

void MorvilSlot::sowSpore(uint32_t sporeId, float amount) {
  Event e;
  e.type = GameObject::Spore;
  e.sporeId = static_cast<int32_t>(sporeId);
  e.sporeAmount = amount;
  morvil_->sendEvent(e, false);
}

void MorvilSlot::spawnMorvil(float reserveToEarlyRatio) {
  MorvilDraw draw{LotteryMachine::NormalMorvilId, 0};
  // The draw prepared above stands when the area has expired.
  if (auto area = lockArea()) draw = area->drawMorvilId();
  spawnSpecificMorvil(static_cast<uint32_t>(draw.morvilId), draw.variant, reserveToEarlyRatio);
}

void MorvilSlot::spawnSpecificMorvil(uint32_t id, int32_t variant, float reserveToEarlyRatio) {
  morvil_->setMorvilId(static_cast<int32_t>(id), variant, true);
  morvil_->setReserveToEarlyRatio(reserveToEarlyRatio);
  // Only state 0 acts on Spawn, whereas the id and ratio above change in any state, so check
  // isMorvilSpawnable() before planting.
  morvil_->sendEvent(Event{GameObject::Spawn}, false);
}

void MorvilSlot::spawnMold(Mold* mold) {
  MorvilDraw draw{LotteryMachine::NormalMorvilId, 0};
  if (auto area = lockArea()) draw = area->drawRareMorvilId();
  // The drawn id and variant are kept as the base here, and the second setMorvilId below changes
  // only the current variant. A draw of id 300, variant 2 leaves base 300/2 and current 300/1.
  morvil_->setMorvilId(draw.morvilId, draw.variant, true);
  if (mold && morvil_->getNode()) {
    if (mold->getParent()) mold->removeFromParentAndCleanup(true);
    // hasMold() searches for this tag. Once the child is gone, the next Update moves the creature
    // from state 11 to 12.
    morvil_->getNode()->addChild(mold, 0, Morvil::moldTag);
  }
  morvil_->setMorvilId(draw.morvilId, 1, false);
  morvil_->sendEvent(Event{GameObject::CoverWithMold}, false);
}

void MorvilSlot::harvest() { morvil_->setState(GameObject::kStateHarvesting); }

bool MorvilSlot::isMorvilSpawnable() const { return getMorvilState() == GameObject::kStateNone; }

bool MorvilSlot::isMorvilHarvestable() const {
  const int32_t s = getMorvilState();
  return s == GameObject::kStateAdult || s == GameObject::kStateDry;
}

bool MorvilSlot::isMorvilHarvesting() const {
  const int32_t s = getMorvilState();
  return s == GameObject::kStateHarvesting || s == GameObject::kStateAerial;
}

bool MorvilSlot::isSlotReplantable() const {
  // Harvesting, flight and mold (8, 9, 11) refuse replanting, while an empty slot counts as
  // replantable.
  switch (getMorvilState()) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 10:
    case 12:
    case 13:
    case 14:
    case 15:
      return true;
    default:
      return false;
  }
}

bool MorvilSlot::isPointInHitRect(const engine::Vec2& worldPoint) const {
  if (!slotNode_) return false;
  const engine::Vec2 p = slotNode_->convertToNodeSpace(worldPoint);
  // Tested in the slot node's space, so the slot's own position, rotation and scale are accounted
  // for. Edges are included: x from -30 to 30, y from -10 to 70.
  return p.x >= HitX && p.x <= HitX + HitWidth && p.y >= HitY && p.y <= HitY + HitHeight;
}

bool MorvilSlot::isMorvilTouched(const engine::Touch* touch) const {
  return touch && isPointInHitRect(touch->getLocation());
}

bool MorvilSlot::isMorvilTouchedWithOffset(const engine::Touch* touch, const engine::Vec2& offset) const {
  return touch && isPointInHitRect(touch->getLocation() + offset);
}

bool MorvilSlot::isReplantableMorvilTouched(const engine::Touch* touch) const {
  // Narrower than isSlotReplantable by 0, 1, 10 and 12, in which the creature shows "none" and
  // there is nothing visible to pick up.
  switch (getMorvilState()) {
    case 2:
    case 3:
    case 4:
    case 7:
    case 13:
    case 14:
    case 15:
      return isMorvilTouched(touch);
    default:
      return false;
  }
}

void MorvilSlot::setMarkerState(int32_t state) {
  if (!marker_) return;
  switch (state) {
    case Hidden:
      marker_->setVisible(false);
      marker_->setAnimationIfDifferent("off");
      return;
    case Off:
      marker_->setVisible(true);
      marker_->setAnimationIfDifferent("off");
      return;
    case On:
      marker_->setVisible(true);
      marker_->setAnimationIfDifferent("on");
      return;
    case Mark:
      marker_->setVisible(true);
      marker_->setAnimationIfDifferent("mark");
      return;
    // Unknown values leave the marker as it was.
    default:
      return;
  }
}

void MorvilSlot::swapMorvil(const std::shared_ptr<MorvilSlot>& other) {
  if (!other || other.get() == this) return;
  std::swap(morvil_, other->morvil_);
  // The delegate must follow the creature, or its harvest would be handled by the slot it left.
  // Both slots need a creature, and this one must be owned by a shared_ptr for shared_from_this to
  // work.
  morvil_->setDelegate(shared_from_this());
  other->morvil_->setDelegate(other);
  attachMorvilNode();
  other->attachMorvilNode();
}

void MorvilSlot::setMorvilColor(const engine::Color3B& color) {
  if (!morvil_->getNode()) return;
  if (engine::Node* part = morvil_->getNode()->getNodeByNameRecursive("part 2")) part->setColor(color);
}

void MorvilSlot::willLaunch(Morvil&) {
  if (slotEffect_) slotEffect_->start();
}

void MorvilSlot::launched(Morvil& morvil) {
  auto area = lockArea();
  engine::Node* node = morvil.getNode();
  if (!area || !node || !slotNode_) return;
  engine::Vec3 scale;
  engine::Quaternion rotation;
  engine::Vec3 translation;
  float degrees = 0.0f;
  if (slotNode_->getNodeToWorldTransform().decompose(&scale, &rotation, &translation)) {
    engine::Vec3 axis;
    const float angle = rotation.toAxisAngle(&axis);
    // Dividing by minus pi flips the sign for setRotation: a slot turned a quarter
    // counter-clockwise gives -90.
    degrees = angle * axis.z * 180.0f / -std::numbers::pi_v<float>;
  }
  // Measured before the node leaves its parent, since the conversion needs that parent's
  // transform.
  const engine::Vec2 world =
      node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
  engine::Node* layer = area->getHarvestingNode();
  node->retain();
  node->removeFromParentAndCleanup(false);
  node->setPosition(layer ? layer->convertToNodeSpace(world) : world);
  node->setRotation(degrees);
  // Outside the slot node the slot's scale is no longer inherited, so it is copied. The flight
  // then brings it to 1.
  node->setScale(slotNode_->getScaleX(), slotNode_->getScaleY());
  // Without a layer the node stays unparented, kept alive by the creature's reference, until
  // harvested() attaches it to the slot again.
  if (layer) layer->addChild(node);
  node->release();
}

void MorvilSlot::harvested(Morvil& morvil) {
  // Brings the node back from the harvesting layer first; state 10 then resets its position,
  // rotation and scale within the slot.
  attachMorvilNode();
  // The current id is reported, not the base: a dried creature counts as 200.
  if (auto area = lockArea()) area->harvested(static_cast<uint32_t>(morvil.getMorvilId()));
}

bool MorvilSlot::sowSpore(Morvil& morvil, float amount) {
  auto area = lockArea();
  // False when the area has expired, and then the sower plays no sowing animation.
  return area && area->sowSporeToNeighbors(static_cast<uint32_t>(morvil.getMorvilId()), amount, neighbours_);
}

// ---- the scoop

MorvilScopSlot::MorvilScopSlot(engine::Node* anchor, const std::shared_ptr<SurveyArea>& area)
    : MorvilSlot(anchor, area, 0, "", {}) {}

void MorvilScopSlot::beginHarvest(Morvil&) {
  if (auto area = lockArea()) area->setScopAnimationToLaunch();
}

void MorvilScopSlot::launched(Morvil& morvil) {
  // The creature moves to the harvesting layer first, and the scoop follows it.
  MorvilSlot::launched(morvil);
  if (auto area = lockArea()) area->setScopToHarvestingNodeChild();
}

void MorvilScopSlot::harvested(Morvil& morvil) {
  MorvilSlot::harvested(morvil);
  if (auto area = lockArea()) {
    area->resetHarvestingScopFlag();
    // Also reached when a save completes a harvest still in state 8, so it can run without
    // launched() having moved the scoop.
    area->setScopToSurveyAreaNodeChild();
  }
}
