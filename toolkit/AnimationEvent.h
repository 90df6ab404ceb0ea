#pragma once
// A one-shot animation placed at the centre of the screen (with margin) when the running scene is
// a scene base, at (0, 0) of its parent otherwise. On the first update after its animation stopped
// it calls its end callback once and removes itself from its parent. Main thread only.

#include "platform/engine/Node.h"

#include <functional>
#include <string>

class AnimationSpriteNode;

class AnimationEvent : public engine::Node {
 public:
  using Callback = std::function<void()>;

  // Null when the file cannot be read, lacks the animation, or memory is short.
  static AnimationEvent* create(const std::string& path, const std::string& animation, Callback callback);

  AnimationEvent() = default;
  ~AnimationEvent() override;

  virtual bool init(const std::string& path, const std::string& animation, Callback callback);

  // Schedules the per-frame update at priority 0 after the base, so it runs after the child's.
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  AnimationSpriteNode* getAnimationNode() const { return animation_; }

 private:
  AnimationSpriteNode* animation_ = nullptr;  // retained
  Callback callback_;
};
