#pragma once
// A self-removing holder of one animation node: it plays the animation once and removes itself
// from its parent (with clean-up) on the first update after the animation stopped. An animation
// that loops keeps it alive until someone removes it. Main thread only.

#include "platform/engine/Node.h"
#include "platform/engine/Playable.h"
#include "toolkit/AnimationFile.h"

#include <string>

class AnimationSpriteNode;

class AnimationEffect : public engine::Node, public engine::Playable {
 public:
  // Null when the file cannot be read, lacks the animation, or memory is short.
  static AnimationEffect* create(const std::string& path, const std::string& animation);
  // From file data already in memory; plays the file's first animation.
  static AnimationEffect* create(const SharedBytes& data, const std::string& directory);

  AnimationEffect() = default;
  ~AnimationEffect() override;

  virtual bool init(const std::string& path, const std::string& animation);
  virtual bool init(const SharedBytes& data, const std::string& directory);
  // An effect can neither be restarted nor stopped early: remove it from its parent to stop it.
  void start() override {}
  void stop() override {}

  // Schedules the per-frame update at priority 0 after the base, so it runs after the child's.
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  AnimationSpriteNode* getAnimationNode() const { return animation_; }

 private:
  bool adopt(AnimationSpriteNode* animation);

  AnimationSpriteNode* animation_ = nullptr;  // retained
};
