/*
 * Turns a progress value t, 0 at the start and 1 at the end, into opacity, position or a keyed
 * float on the target node. The start value of fades and moves is read in startWithTarget, not at
 * creation, so an action picks up whatever state the node has when it begins. Sequence maps its
 * own t to seconds and hands each child a local progress, starting and stopping children as their
 * time comes.
 */
#include "platform/engine/IntervalActions.h"

#include "platform/engine/Node.h"

#include <algorithm>

namespace engine {

namespace {
// The arguments after the duration select the initWithDuration overload of T, so FadeIn and
// FadeOut reach the one they inherit from FadeTo. A failed init deletes the object and gives null.
template <typename T, typename... Args>
T* make(Args&&... args) {
  T* action = new (std::nothrow) T();
  if (action && action->initWithDuration(std::forward<Args>(args)...)) {
    action->autorelease();
    return action;
  }
  delete action;
  return nullptr;
}
}  // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return make<FadeTo>(duration, opacity); }

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
  to_ = opacity;
  return ActionInterval::initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (!target_) return;
  // The subtraction is done in int, so fading down works: from 200 to 100 at t = 0.5 gives 150.
  // Fractions are cut off.
  target_->setOpacity(static_cast<uint8_t>(from_ + (to_ - from_) * t));
}

FadeIn* FadeIn::create(float duration) { return make<FadeIn>(duration, uint8_t{255}); }

FadeOut* FadeOut::create(float duration) { return make<FadeOut>(duration, uint8_t{0}); }

DelayTime* DelayTime::create(float duration) { return make<DelayTime>(duration); }

MoveTo* MoveTo::create(float duration, const Vec2& position) { return make<MoveTo>(duration, position); }

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
  to_ = position;
  return ActionInterval::initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getPosition();
}

void MoveTo::update(float t) {
  if (!target_) return;
  // At the end the stored goal is set directly, since from_ + (to_ - from_) may miss it by float
  // rounding.
  target_->setPosition(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return make<MoveBy>(duration, delta); }

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
  delta_ = delta;
  return ActionInterval::initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getPosition();
}

void MoveBy::update(float t) {
  if (!target_) return;
  target_->setPosition(from_ + delta_ * t);
}

// ---- Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* sequence = new (std::nothrow) Sequence();
  if (sequence && sequence->initWithActions(actions)) {
    sequence->autorelease();
    return sequence;
  }
  delete sequence;
  return nullptr;
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
  double total = 0;
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    // Each entry is retained here and released in the destructor, which also covers an init that
    // fails. starts_ stays parallel to actions_: durations 1, 0 and 2 give starts 0, 1 and 1.
    a->retain();
    actions_.push_back(a);
    starts_.push_back(total);
    total += a->getDuration();
  }
  if (actions_.empty()) return false;
  return ActionInterval::initWithDuration(static_cast<float>(total));
}

Sequence::~Sequence() {
  for (FiniteTimeAction* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No child starts here; the first update does that.
  next_ = 0;
  nextStarted_ = false;
}

void Sequence::stop() {
  if (next_ < actions_.size() && nextStarted_) actions_[next_]->stop();
  nextStarted_ = false;
  // Moving next_ past the end makes a running update loop finish when a child stops this sequence
  // from inside its own update.
  next_ = actions_.size();
  ActionInterval::stop();
}

void Sequence::update(float t) {
  const double now = t >= 1 ? getDuration() : static_cast<double>(t) * getDuration();
  // Keeps this sequence alive if a sub-action releases its last owner.
  retain();
  // One step can finish several children. With durations 1, 0 and 2, t = 0.5 gives now = 1.5: the
  // first two get update(1) and stop, and the third starts and gets 0.5 / 2 = 0.25.
  while (target_ && next_ < actions_.size()) {
    FiniteTimeAction* action = actions_[next_];
    const double start = starts_[next_];
    const double end = start + action->getDuration();
    if (!nextStarted_) {
      if (now + kActionTimeSlack < start && t < 1) break;
      nextStarted_ = true;
      action->startWithTarget(target_);
    }
    if (t >= 1 || now + kActionTimeSlack >= end) {
      action->update(1);
      // The child's update may have stopped or restarted this sequence; advance only if it is
      // still the current, started child.
      if (next_ < actions_.size() && actions_[next_] == action && nextStarted_) {
        action->stop();
        ++next_;
        nextStarted_ = false;
      }
      continue;
    }
    const double local = action->getDuration() > 0 ? (now - start) / action->getDuration() : 1.0;
    action->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
    break;
  }
  // This may destroy the sequence, so no member may be touched after it.
  release();
}

// ---- ActionTween

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
  return make<ActionTween>(duration, key, from, to);
}

bool ActionTween::initWithDuration(float duration, const std::string& key, float from, float to) {
  key_ = key;
  from_ = from;
  to_ = to;
  return ActionInterval::initWithDuration(duration);
}

void ActionTween::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The cast gives null for a node that is no delegate, and update then returns early.
  delegate_ = dynamic_cast<ActionTweenDelegate*>(target);
}

void ActionTween::update(float t) {
  if (!target_ || !delegate_) return;
  delegate_->updateTweenAction(t >= 1 ? to_ : from_ + (to_ - from_) * t, key_);
}

}  // namespace engine
