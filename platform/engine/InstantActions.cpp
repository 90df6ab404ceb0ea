/*
 * Instant actions do their whole work in one update and ignore the progress value; an empty
 * function or a missing target makes that update a no-op.
 */
#include "platform/engine/InstantActions.h"

#include "platform/engine/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) { return createAutoreleased<CallFunc>(std::move(fn)); }

bool CallFunc::init(std::function<void()> fn) {
  fn_ = std::move(fn);
  return true;
}

void CallFunc::update(float) {
  if (fn_) {
    auto fn = fn_;  // the call may destroy this action
    fn();
  }
}

RemoveSelf* RemoveSelf::create() { return createAutoreleased<RemoveSelf>(); }

void RemoveSelf::update(float) {
  if (target_) target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
