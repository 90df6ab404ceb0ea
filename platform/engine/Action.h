#pragma once
// Actions change a node over time. The action manager steps every running action once per frame, before
// the per-frame updates, with the frame's dt. An interval action reaches its final value, and leaves the
// running count, in the frame in which its elapsed time reaches its duration; an instant action acts on its
// first step.

#include "platform/engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  // Called once when the action starts running on `target`.
  virtual void startWithTarget(Node* target);
  // Called once when the action ends or is stopped; forgets the target.
  virtual void stop();
  virtual bool isDone() const { return true; }
  // Advances by `dt` seconds.
  virtual void step(float dt);
  // Applies progress t in [0, 1].
  virtual void update(float t);

  Node* getTarget() const { return target_; }
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Action() = default;

  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;

 private:
  int tag_ = INVALID_TAG;
};

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }

 protected:
  float duration_ = 0;
};

// Runs over a duration in seconds.
class ActionInterval : public FiniteTimeAction {
 public:
  bool initWithDuration(float duration);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  double getElapsed() const { return elapsed_; }

 private:
  double elapsed_ = 0;
};

// Acts once, on its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }

 private:
  bool done_ = false;
};

// Frame deltas are floats; elapsed times compare with this slack so 12 × (1/60 s) reaches 0.2 s.
inline constexpr double kActionTimeSlack = 1e-6;

}  // namespace engine
