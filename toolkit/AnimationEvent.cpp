/*
 * Plays one animation as a child and polls it every frame; once the child no longer plays, the end
 * callback runs and the node leaves its parent. init builds and retains the child. onEnter and
 * onExit switch the polling on and off, so an event outside the running scene does not end.
 */
#include "toolkit/AnimationEvent.h"

#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/SceneScreen.h"

#include <utility>

AnimationEvent* AnimationEvent::create(const std::string& path, const std::string& animation, Callback callback) {
  return engine::createAutoreleased<AnimationEvent>(path, animation, std::move(callback));
}

AnimationEvent::~AnimationEvent() {
  if (animation_) animation_->release();
}

bool AnimationEvent::init(const std::string& path, const std::string& animation, Callback callback) {
  // After a successful init a second one returns false, so the retained child is not replaced.
  if (animation_ || !Node::init()) return false;
  callback_ = std::move(callback);
  if (const SceneScreen* screen = SceneScreen::running()) {
    setPosition(screen->getScreenPosWithMargin(SceneScreen::Center));
  }
  AnimationSpriteNode* node = AnimationSpriteNode::create(path, animation);
  // Without the named animation nothing would ever end the event.
  if (!node || (!animation.empty() && !node->hasAnimation(animation))) return false;
  animation_ = node;
  animation_->retain();
  addChild(animation_);
  return true;
}

void AnimationEvent::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void AnimationEvent::onExit() {
  Node::onExit();
  unscheduleUpdate();
}

void AnimationEvent::update(float /*dt*/) {
  if (animation_->isPlaying()) return;
  // The callback may release the last outside reference; removal must not depend on it.
  retain();
  // Taken out of the member before the call, so the callback runs once.
  Callback callback = std::move(callback_);
  callback_ = nullptr;
  unscheduleUpdate();
  if (callback) callback();
  removeFromParentAndCleanup(true);
  release();
}
