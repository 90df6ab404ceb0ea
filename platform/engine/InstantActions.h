#pragma once
// Actions that act once: a function call and removing the target from its parent.

#include "platform/engine/Action.h"

#include <functional>

namespace engine {

class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> fn);
  bool init(std::function<void()> fn);
  void update(float t) override;

 private:
  std::function<void()> fn_;
};

// Removes the target from its parent with cleanup.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create();
  bool init() { return true; }
  void update(float t) override;
};

}  // namespace engine
