#pragma once
// The gameplay model's animation nodes, effects, copy-transform component and sounds, on the
// toolkit's animation sprite node and the sound manager. The survey scene installs the services
// before it creates the model.

#include <string>

#include "model/ModelServices.h"

class AnimationSpriteNode;

// An animation sprite node behind the model's animation node: the sprite node is its only child, at
// the origin, so placing this node places the animation.
class ToolkitAnimationNode final : public IAnimationNode {
 public:
  // Autoreleased; none when the file is missing or malformed.
  static ToolkitAnimationNode* create(const std::string& path, const std::string& startAnimation);
  bool init(const std::string& path, const std::string& startAnimation);

  void setAnimation(const std::string& name) override;
  void setNextAnimation(const std::string& name) override;
  void setAnimationIfDifferent(const std::string& name) override;
  std::string getCurrentAnimation() const override;
  bool isAnimationPlaying() const override;
  bool hasAnimation(const std::string& name) const override;
  engine::Node* getNodeByName(const std::string& name) const override;
  engine::Node* getNodeByNameRecursive(const std::string& name) const override;
  void disableUpdating(const std::string& nodeName, uint32_t mask) override;
  void replaceTexture(const std::string& sheet, const std::string& path) override;
  bool isHitWithOffset(const engine::Touch* touch, const engine::Vec2& offset) const override;

  AnimationSpriteNode* getSprite() const { return sprite_; }

 private:
  AnimationSpriteNode* sprite_ = nullptr;  // our child
};

// An effect of the effect cache behind the model's effect node: start and stop reach the effect
// when it can be started and stopped (an animation effect plays once and removes itself).
class ToolkitEffectNode final : public IEffectNode {
 public:
  // Autoreleased; none when the effect is none.
  static ToolkitEffectNode* create(engine::Node* effect);
  ~ToolkitEffectNode() override;
  void start() override;
  void stop() override;
  engine::Node* getEffect() const { return effect_; }

 private:
  engine::Node* effect_ = nullptr;  // retained; our child until it removes itself
};

class ToolkitModelServices final : public ModelServices {
 public:
  IAnimationNode* createAnimationNode(const std::string& path, const std::string& startAnimation) override;
  // Effects of the preloaded effect cache, made not to remove themselves when finished.
  IEffectNode* createEffect(const std::string& name) override;
  IEffectNode* createEffectByHash(uint32_t hash) override;
  engine::Component* createCopyTransformComponent(engine::Node* target) override;
  void playSe(const std::string& name) override;
  void playSeByHash(uint32_t hash) override;
};
