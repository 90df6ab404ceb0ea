/*
 * Turns frame deltas into progress: an interval divides its accumulated time by its duration and
 * passes the result to update, while an instant passes 1 at once. startWithTarget resets that
 * state for each run.
 */
#include "platform/engine/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) { originalTarget_ = target_ = target; }

void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
  duration_ = std::max(duration, 0.f);
  elapsed_ = 0;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

void ActionInterval::step(float dt) {
  elapsed_ += dt;
  // Tested after dt is added, so the last step passes exactly 1 and a zero duration never reaches
  // the division.
  if (isDone() || duration_ <= 0) {
    update(1);
  } else {
    update(static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)));
  }
}

bool ActionInterval::isDone() const { return elapsed_ + kActionTimeSlack >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float) {
  done_ = true;
  update(1);
}

}  // namespace engine
