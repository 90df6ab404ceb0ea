/*
 * Plays one animation as a node that takes itself off the stage when the animation stops. Each
 * init loads an animation node, selects an animation and passes the node to adopt. Updates run
 * between onEnter and onExit, and each one polls whether the animation is still playing.
 */
#include "toolkit/AnimationEffect.h"

#include "toolkit/AnimationSpriteNode.h"

AnimationEffect* AnimationEffect::create(const std::string& path, const std::string& animation) {
  return engine::createAutoreleased<AnimationEffect>(path, animation);
}

AnimationEffect* AnimationEffect::create(const SharedBytes& data, const std::string& directory) {
  return engine::createAutoreleased<AnimationEffect>(data, directory);
}

AnimationEffect::~AnimationEffect() {
  if (animation_) animation_->release();
}

bool AnimationEffect::init(const std::string& path, const std::string& animation) {
  // A second init is refused, since adopt would overwrite a pointer that is still retained.
  if (animation_ || !Node::init()) return false;
  AnimationSpriteNode* node = AnimationSpriteNode::create(path, animation);
  // Without the named animation nothing would ever end the effect.
  const bool selected =
      animation.empty() ? node && node->setAnimation(0) : node && node->setAnimation(animation, false);
  if (!selected) return false;
  return adopt(node);
}

bool AnimationEffect::init(const SharedBytes& data, const std::string& directory) {
  if (animation_ || !Node::init()) return false;
  AnimationSpriteNode* node = AnimationSpriteNode::create(data, directory, "");
  if (!node || !node->setAnimation(0)) return false;
  return adopt(node);
}

bool AnimationEffect::adopt(AnimationSpriteNode* animation) {
  animation_ = animation;
  // This reference is separate from the one the child list takes, and the destructor gives it
  // back.
  animation_->retain();
  addChild(animation_);
  return true;
}

void AnimationEffect::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void AnimationEffect::onExit() {
  Node::onExit();
  unscheduleUpdate();
}

void AnimationEffect::update(float /*dt*/) {
  // Removal can drop the last reference to this effect, so nothing may use it afterwards.
  if (!animation_->isPlaying()) removeFromParentAndCleanup(true);
}
