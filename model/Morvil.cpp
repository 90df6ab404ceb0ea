/*
 * Keeps one creature's identity, growth progress and state number, and hands each event to the
 * state object stored under that number. The states call back in to change animation, progress or
 * state, while harvest, launch and spore steps go on to the delegate, which is held weakly and
 * skipped once expired. Saving writes the persistent fields; what follows from the id, such as the
 * mutation target, is looked up again when the id is set. The scene node is optional: without it
 * no animation counts as playing, so waits for one end at once.
 */
#include "model/Morvil.h"

#include <cmath>
#include <numbers>

#include "data/GameState.h"
#include "data/MorvilData.h"
#include "data/MorvilDataUtils.h"
#include "model/ModelServices.h"
#include "model/MorvilStates.h"
#include "model/SurveyArea.h"

namespace GameObject {

Morvil::Morvil(std::weak_ptr<SurveyArea> area, std::weak_ptr<IMorvilDelegate> delegate)
    : delegate_(std::move(delegate)), surveyArea_(std::move(area)), states_(makeStates()) {
  node_ = ModelServices::get().createAnimationNode(AnimationPath, "none");
  // The creature holds its own reference, so the node survives being moved between slot and
  // harvesting layer.
  if (node_) node_->retain();
  setMorvilId(100, 1, false);
}

Morvil::~Morvil() {
  if (node_) node_->release();
}

State* Morvil::getStateObject(int32_t state) const {
  // Numbers outside the table are stopped before the cast, which would turn a negative one into a
  // huge index. 5 and 6 pass but hold null, so callers test one result for both cases.
  if (state < 0 || state >= kNumberOfStateSlots) return nullptr;
  return states_[static_cast<size_t>(state)].get();
}

void Morvil::setMorvilId(int32_t id, int32_t variant, bool asBase) {
  morvilId_ = id;
  variant_ = variant;
  if (asBase) {
    baseMorvilId_ = id;
    baseVariant_ = variant;
  }
  const GameData::Morvil::MorvilEntry* entry = MorvilData::getInstance()->getMorvilEntry(static_cast<uint32_t>(id));
  // Without an entry these all fall back to zero. A target of 0 makes mutate() do nothing, and a
  // trigger of 0 keeps the adult state from ever collecting mutation progress.
  kind_ = entry ? entry->kind() : 0;
  const GameData::Morvil::Mutation* mutation = entry ? entry->mutation() : nullptr;
  mutateToId_ = mutation ? mutation->targetId() : 0;
  mutationTriggerId_ = mutation ? mutation->slotKind() : 0;
  sowsSpores_ = entry ? entry->sowsSpores() : false;
  adultScale_ = entry ? entry->adultScale() : 0.0f;
  if (!node_) return;
  const uint32_t areaId = GameState::getInstance()->surveyAreaId;
  node_->replaceTexture(PlaceholderSheet,
                        MorvilDataUtils::getMorvilTexturePath(MorvilDataUtils::SurveyTexture, static_cast<uint32_t>(id),
                                                              areaId, variant));
  // Masked before the scale is set, so that the animation's own scale for this part does not
  // replace adultScale_.
  node_->disableUpdating("null_adult", AdultScaleMask);
  if (engine::Node* adult = node_->getNodeByName("null_adult")) adult->setScale(adultScale_);
}

void Morvil::setState(int32_t state) {
  if (State* current = getStateObject(state_)) current->End(*this);
  if (State* next = getStateObject(state)) {
    // Written before Begin runs, so code reached from Begin already sees the new number. Clearing
    // harvestReported_ lets the next harvest be reported.
    state_ = state;
    harvestReported_ = false;
    next->Begin(*this);
  }
}

void Morvil::resumeState(int32_t state) {
  if (State* current = getStateObject(state_)) current->End(*this);
  if (State* next = getStateObject(state)) {
    state_ = state;
    harvestReported_ = false;
    next->Resume(*this);
  }
}

void Morvil::sendEvent(const Event& event, bool catchUp) {
  if (State* current = getStateObject(state_)) current->ProcessEvent(*this, event, catchUp);
}

void Morvil::completeHarvest() {
  if (state_ != kStateHarvesting && state_ != kStateAerial) return;
  // Reported while the state is still 8 or 9. If the callback saves, the nested call finds
  // harvestReported_ set, skips the report and goes to state 10; the setState below then enters 10
  // a second time, which only repeats its reset.
  harvested();
  setState(kStateHarvested);
}

void Morvil::saveMorvilState(MorvilState& record) {
  // Must run before the fields are read: a creature in flight is recorded as state 10 with
  // progress 0, because entering state 10 clears the progress.
  completeHarvest();
  record.state = state_;
  record.morvilId = morvilId_;
  record.baseMorvilId = baseMorvilId_;
  record.variant = variant_;
  record.baseVariant = baseVariant_;
  record.reserveToEarlyRatio = reserveToEarlyRatio_;
  record.progress = progress_;
}

void Morvil::loadMorvilState(const MorvilState& record) {
  const bool known = record.morvilId >= 0 &&
                     MorvilData::getInstance()->getMorvilEntry(static_cast<uint32_t>(record.morvilId)) != nullptr;
  // A harvest or flight saved by another build resumes, so its harvest is counted once.
  const bool isState = getStateObject(record.state) != nullptr;
  if (!known) {
    // An id from a save without a creature entry: the slot starts empty.
    baseMorvilId_ = 100;
    baseVariant_ = 1;
    reserveToEarlyRatio_ = 0.0f;
    progress_ = 0.0f;
    setMorvilId(100, 1, false);
    resumeState(kStateNone);
    return;
  }
  baseMorvilId_ = record.baseMorvilId;
  baseVariant_ = record.baseVariant;
  reserveToEarlyRatio_ = record.reserveToEarlyRatio;
  progress_ = record.progress;
  // The id comes before the resume because Resume may use what it sets: state 4 picks its effect
  // by kind_. Resume may also replace the loaded progress; state 2 keeps it, state 4 sets it to 0.
  setMorvilId(record.morvilId, record.variant, false);
  resumeState(isState ? record.state : kStateNone);
}

void Morvil::setAnimation(const std::string& name) {
  if (node_) node_->setAnimation(name);
}

void Morvil::setNextAnimation(const std::string& name) {
  if (node_) node_->setNextAnimation(name);
}

void Morvil::setAnimationIfDifferent(const std::string& name) {
  if (node_) node_->setAnimationIfDifferent(name);
}

bool Morvil::isAnimationPlaying() const { return node_ && node_->isAnimationPlaying(); }

void Morvil::initializeMorvilNode() {
  if (!node_) return;
  node_->setPosition(0.0f, 0.0f);
  node_->setRotation(0.0f);
  node_->setScale(1.0f);
}

void Morvil::beginHarvest() {
  if (auto d = delegate_.lock()) d->beginHarvest(*this);
}

void Morvil::launchMorvil() {
  if (auto d = delegate_.lock()) d->willLaunch(*this);
}

void Morvil::beginHarvesting() {
  if (auto d = delegate_.lock()) d->launched(*this);
}

void Morvil::harvested() {
  // Once per harvest: marked before the callback, so a save started inside it (by an observer of the
  // harvest, medal or rank) does not count the landing creature again.
  if (harvestReported_) return;
  harvestReported_ = true;
  if (auto d = delegate_.lock()) d->harvested(*this);
}

void Morvil::sowSpore(float amount) {
  // Written as a negation so that NaN is refused along with zero and negative amounts.
  if (!(amount >= MinimumAmount)) return;
  auto d = delegate_.lock();
  if (d && d->sowSpore(*this, amount)) setNextAnimation("mrv_ageru");
}

void Morvil::mutate() {
  if (mutateToId_ < 1) return;
  // The id changes before the notice goes out, so an area that looks at the creature then finds
  // the new one.
  setMorvilId(mutateToId_, 1, true);
  notifyMutationOccurred();
}

void Morvil::notifyMutationOccurred() {
  if (auto area = surveyArea_.lock()) area->notifyMutationOccurred();
}

void Morvil::emitTypeEffect() {
  if (!node_) return;
  // Removed first, so repeated calls leave at most one effect, and a creature of another kind
  // loses the old one.
  node_->removeChildByTag(typeEffectTag);
  if (kind_ != ZvkKind) return;
  if (IEffectNode* effect = ModelServices::get().createEffectByHash(TypeEffectHash)) {
    node_->addChild(effect, 0, typeEffectTag);
  }
}

void Morvil::removeTypeEffect() {
  if (node_) node_->removeChildByTag(typeEffectTag);
}

bool Morvil::hasMold() const { return node_ && node_->getChildByTag(moldTag) != nullptr; }

engine::Rect Morvil::getTargetRect() const {
  if (auto area = surveyArea_.lock()) return area->target_rect();
  return engine::Rect();
}

float Morvil::getMorvilWorldRotation() const {
  if (!node_) return 0.0f;
  engine::Vec3 scale;
  engine::Quaternion rotation;
  engine::Vec3 translation;
  if (!node_->getNodeToParentTransform().decompose(&scale, &rotation, &translation)) return 0.0f;
  engine::Vec3 axis;
  const float angle = rotation.toAxisAngle(&axis);
  // For a turn in the picture plane the axis is z or minus z, so axis.z supplies the sign: a
  // quarter turn about minus z gives -90.
  return angle * axis.z * 180.0f / std::numbers::pi_v<float>;
}

void Morvil::setMorvilAdultPosToRoot() {
  if (!node_ || surveyArea_.expired()) return;
  engine::Node* part = node_->getNodeByNameRecursive("part 2");
  if (!part) return;
  const engine::Vec2 world =
      part->getParent() ? part->getParent()->convertToWorldSpace(part->getPosition()) : part->getPosition();
  node_->setPosition(world);
  // The node has taken over the part's position. Left in place, the part's own offset would be
  // added a second time.
  part->setPosition(0.0f, 0.0f);
}

}  // namespace GameObject
