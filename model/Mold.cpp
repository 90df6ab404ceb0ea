/*
 * Runs molds through a cycle of dead, alive, vanishing and dead again, reusing the same pooled
 * nodes throughout. The manager activates a dead mold and passes taps on to it; the mold's own
 * per-frame update notices the end of "vanish" and detaches it. State and parent go together: a
 * mold on the stage blocks its creature, a dead one is free for reuse.
 */
#include "model/Mold.h"

#include <limits>
#include <new>

#include "model/ModelServices.h"
#include "model/Morvil.h"
#include "model/MorvilSlot.h"

Mold* Mold::create(int32_t type) {
  Mold* mold = new (std::nothrow) Mold();
  if (mold && mold->init(type)) {
    mold->autorelease();
    return mold;
  }
  // A mold that failed init was never autoreleased, so it is deleted directly; the destructor
  // copes with a null animation.
  delete mold;
  return nullptr;
}

bool Mold::init(int32_t type) {
  if (!Node::init()) return false;
  setCascadeColorEnabled(true);
  properties_.type = static_cast<uint32_t>(type);
  setTag(moldTag);
  if (type < 0 || static_cast<size_t>(type) >= MoldAnimSpritePaths.size()) return false;
  animation_ = ModelServices::get().createAnimationNode(MoldAnimSpritePaths[static_cast<size_t>(type)], "birth");
  if (!animation_) return false;
  // A reference of its own, besides the one the child list holds, keeps animation_ valid until the
  // destructor.
  animation_->retain();
  addChild(animation_);
  return true;
}

Mold::~Mold() {
  if (animation_) animation_->release();
}

void Mold::activate() {
  if (properties_.state != Dead) return;
  properties_.hitPoints = 1;
  animation_->setAnimation("birth");
  animation_->setNextAnimation("normal");
  properties_.state = Alive;
}

void Mold::damage() {
  if (properties_.state != Alive) return;
  const int32_t h = properties_.hitPoints;
  // Restored hit points can be anything; the lowest value stays where it is.
  properties_.hitPoints = h > std::numeric_limits<int32_t>::min() ? h - 1 : h;
  // h is the count before this tap. From activate's 1, the first tap leaves 0 and plays "damaged";
  // the second finds 0, leaves -1 and starts "vanish".
  if (h <= 0) {
    animation_->setAnimation("vanish");
    properties_.state = Vanishing;
  } else {
    animation_->setAnimation("damaged");
    animation_->setNextAnimation("normal");
  }
}

void Mold::update(float) {
  if (properties_.state != Vanishing || animation_->isAnimationPlaying()) return;
  properties_.state = Dead;
  // Removing without cleanup: the mold goes back to the pool and is scheduled again when reattached.
  removeFromParentAndCleanup(false);
}

void Mold::onEnter() {
  Node::onEnter();
  scheduleUpdateWithPriority(0);
}

void Mold::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

// A dead record starts no animation; activate() does that when the mold is next used.
void Mold::setProperties(const Properties& properties) {
  properties_ = properties;
  if (properties_.state == Vanishing) {
    animation_->setAnimation("vanish");
  } else if (properties_.state == Alive) {
    animation_->setAnimation("normal");
  }
}

void Mold::reset() {
  properties_.state = Dead;
  properties_.hitPoints = 0;
  properties_.slotIndex = 0;
}

MoldManager::MoldManager() {
  for (size_t i = 0; i < Molds.size(); ++i) {
    pool_[i] = Mold::create(Molds[i]);
    // create() returns an autoreleased mold, and a dead one has no parent to hold it, so the pool
    // needs its own reference. A failed create leaves a null entry that the loops allow for.
    if (pool_[i]) pool_[i]->retain();
  }
}

MoldManager::~MoldManager() {
  for (Mold* mold : pool_) {
    if (!mold) continue;
    if (mold->getParent()) mold->removeFromParentAndCleanup(true);
    mold->release();
  }
}

bool MoldManager::isDeadMoldAvailable() const {
  for (const Mold* mold : pool_) {
    if (mold && mold->getState() == Mold::Dead) return true;
  }
  return false;
}

Mold* MoldManager::createIfPossible() {
  for (Mold* mold : pool_) {
    if (mold && mold->getState() == Mold::Dead) {
      // The mold comes back alive but with no parent or new slot index; the caller sets both, and
      // until it is attached tap() passes it over.
      mold->activate();
      return mold;
    }
  }
  return nullptr;
}

bool MoldManager::tap(const engine::Touch* touch) {
  for (Mold* mold : pool_) {
    // A dead mold is detached; its sprites would be tested in a frame of their own near the origin.
    if (!mold || !mold->getParent() || mold->getState() == Mold::Dead) continue;
    if (!mold->getAnimationNode()->isHit(touch)) continue;
    mold->damage();
    return true;
  }
  return false;
}

std::vector<Mold::Properties> MoldManager::getMoldStates() const {
  std::vector<Mold::Properties> records;
  // A null entry still yields a record, so record i keeps matching pool entry i on restore.
  for (const Mold* mold : pool_) records.push_back(mold ? mold->getProperties() : Mold::Properties{});
  return records;
}

// The creatures must already be in their slots, since a mold is attached to its creature's node
// here.
void MoldManager::setMoldStates(const std::vector<std::shared_ptr<MorvilSlot>>& slots,
                                const std::vector<Mold::Properties>& records) {
  const size_t n = std::min(pool_.size(), records.size());
  for (size_t i = 0; i < n; ++i) {
    Mold* mold = pool_[i];
    if (!mold) continue;
    if (mold->getParent()) mold->removeFromParentAndCleanup(true);
    // Done before the slot check, so a skipped record still leaves the mold dead and reusable.
    mold->reset();
    const int32_t slot = records[i].slotIndex;
    if (slot < 0 || static_cast<size_t>(slot) >= slots.size()) continue;
    Mold::Properties record = records[i];
    record.type = mold->getProperties().type;  // the pool decides each mold's kind
    // Any unknown saved state counts as dead; otherwise the mold could neither be tapped nor
    // handed out again.
    if (record.state != Mold::Alive && record.state != Mold::Vanishing) record.state = Mold::Dead;
    mold->setProperties(record);
    if (mold->getState() == Mold::Dead) continue;
    GameObject::Morvil* morvil = slots[static_cast<size_t>(slot)]->getMorvil();
    if (morvil && morvil->getNode()) morvil->getNode()->addChild(mold, 0, Mold::moldTag);
  }
}
