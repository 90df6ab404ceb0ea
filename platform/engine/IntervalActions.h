#pragma once
// Actions over time: fades, moves, delays, sequences and the keyed tween.

#include "platform/engine/Action.h"
#include "platform/engine/Vec2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Opacity from its value at start to `opacity`.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool initWithDuration(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  uint8_t from_ = 255;
  uint8_t to_ = 255;
};

// To 255 from the current opacity.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
};

// To 0 from the current opacity.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
};

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  void update(float) override {}
};

// Position from its value at start to `position`.
class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  bool initWithDuration(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Vec2 from_;
  Vec2 to_;
};

// Position from its value at start by `delta`.
class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  bool initWithDuration(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Vec2 from_;
  Vec2 delta_;
};

// Runs its actions one after another; each starts when the previous one has ended (an instant action
// acts in the same step). Its duration is the sum of theirs.
class Sequence : public ActionInterval {
 public:
  // Null entries are skipped (a trailing nullptr is allowed); null when nothing is left.
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <typename... Rest>
  static Sequence* create(FiniteTimeAction* first, Rest... rest) {
    return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
  }
  bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
  ~Sequence() override;

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  size_t getActionCount() const { return actions_.size(); }

 private:
  std::vector<FiniteTimeAction*> actions_;  // retained
  std::vector<double> starts_;
  size_t next_ = 0;  // first action not yet finished
  bool nextStarted_ = false;
};

// Receives the values of an ActionTween.
class ActionTweenDelegate {
 public:
  virtual ~ActionTweenDelegate() = default;
  virtual void updateTweenAction(float value, const std::string& key) = 0;
};

// Calls the target's updateTweenAction(value, key) every step, value going from `from` to `to`.
// The target must implement ActionTweenDelegate; otherwise the tween does nothing.
class ActionTween : public ActionInterval {
 public:
  static ActionTween* create(float duration, const std::string& key, float from, float to);
  bool initWithDuration(float duration, const std::string& key, float from, float to);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  std::string key_;
  float from_ = 0;
  float to_ = 0;
  ActionTweenDelegate* delegate_ = nullptr;
};

}  // namespace engine
