/*
 * Gives the model code its animation nodes, effects and sounds, built on the toolkit.
 * ToolkitModelServices is the factory; a ToolkitAnimationNode passes its calls to an
 * AnimationSpriteNode child, and a ToolkitEffectNode starts or stops an effect from EffectCache
 * while that is still its child. Both kinds of node come back autoreleased, or null when their
 * content could not be made, so a caller must check the result and attach or retain it.
 */
#include "survey/ModelNodes.h"

#include <new>

#include "platform/engine/Playable.h"
#include "services/SoundManager.h"
#include "toolkit/AnimationFile.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/CopyTransformComponent.h"
#include "toolkit/EffectCache.h"

ToolkitAnimationNode* ToolkitAnimationNode::create(const std::string& path, const std::string& startAnimation) {
  auto* node = new (std::nothrow) ToolkitAnimationNode();
  // A node whose init() failed is deleted below and never handed out, so the other methods can use
  // sprite_ without a null check.
  if (node && node->init(path, startAnimation)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

bool ToolkitAnimationNode::init(const std::string& path, const std::string& startAnimation) {
  if (!Node::init()) return false;
  sprite_ = AnimationSpriteNode::create(path, startAnimation);
  if (!sprite_) return false;
  addChild(sprite_);
  return true;
}

void ToolkitAnimationNode::setAnimation(const std::string& name) { sprite_->setAnimation(name); }

void ToolkitAnimationNode::setNextAnimation(const std::string& name) {
  // The player starts a queued animation when a play-once one ends; one that has ended already
  // starts it now.
  if (sprite_->isPlaying()) {
    sprite_->setNextAnimation(name);
  } else {
    sprite_->setAnimation(name);
  }
}

void ToolkitAnimationNode::setAnimationIfDifferent(const std::string& name) { sprite_->setAnimationIfDifferent(name); }

std::string ToolkitAnimationNode::getCurrentAnimation() const {
  // The sprite knows its animation by index; the name is read from the animation file's data at
  // that index.
  const QFGLib::AnimationFile* file = AnimationFile::root(sprite_->getPlayer()->getData());
  const int index = sprite_->getAnimationIndex();
  // With three animations in the file the indices 0 to 2 pass; -1 or 3 gives an empty name.
  if (!file || !file->animations() || index < 0 ||
      static_cast<flatbuffers::uoffset_t>(index) >= file->animations()->size()) {
    return "";
  }
  const auto* name = file->animations()->Get(static_cast<flatbuffers::uoffset_t>(index))->name();
  // A FlatBuffers string field may be absent, in which case its accessor returns null.
  return name ? name->str() : "";
}

bool ToolkitAnimationNode::isAnimationPlaying() const { return sprite_->isPlaying(); }

bool ToolkitAnimationNode::hasAnimation(const std::string& name) const { return sprite_->hasAnimation(name); }

engine::Node* ToolkitAnimationNode::getNodeByName(const std::string& name) const {
  // The search starts at the sprite, so another node added directly to the wrapper is not found.
  return sprite_->getNodeByName(name);
}

engine::Node* ToolkitAnimationNode::getNodeByNameRecursive(const std::string& name) const {
  return sprite_->getNodeByNameRecursive(name);
}

void ToolkitAnimationNode::disableUpdating(const std::string& nodeName, uint32_t mask) {
  sprite_->disableUpdating(nodeName, mask);
}

void ToolkitAnimationNode::replaceTexture(const std::string& sheet, const std::string& path) {
  sprite_->replaceTexture(sheet, path);
}

bool ToolkitAnimationNode::isHitWithOffset(const engine::Touch* touch, const engine::Vec2& offset) const {
  return sprite_->isHitWithOffset(touch, offset);
}

IAnimationNode* ToolkitModelServices::createAnimationNode(const std::string& path, const std::string& startAnimation) {
  return ToolkitAnimationNode::create(path, startAnimation);
}

ToolkitEffectNode* ToolkitEffectNode::create(engine::Node* effect) {
  if (!effect) return nullptr;
  auto* node = new (std::nothrow) ToolkitEffectNode();
  if (!node || !node->init()) {
    delete node;
    return nullptr;
  }
  node->effect_ = effect;
  // A reference of its own, besides the one addChild takes, keeps effect_ valid when the effect is
  // removed from this node; the destructor gives it back.
  effect->retain();
  node->addChild(effect);
  node->autorelease();
  return node;
}

ToolkitEffectNode::~ToolkitEffectNode() {
  if (effect_) effect_->release();
}

void ToolkitEffectNode::start() {
  // An effect that has been removed or moved to another parent is no longer this node's to control
  // and is left as it is.
  if (effect_ && effect_->getParent() == this) {
    // An effect that isn't Playable can still be shown; there is just nothing to start.
    if (auto* playable = dynamic_cast<engine::Playable*>(effect_)) playable->start();
  }
}

void ToolkitEffectNode::stop() {
  if (effect_ && effect_->getParent() == this) {
    if (auto* playable = dynamic_cast<engine::Playable*>(effect_)) playable->stop();
  }
}

IEffectNode* ToolkitModelServices::createEffect(const std::string& name) {
  // A null from the cache passes through create() as null.
  return ToolkitEffectNode::create(EffectCache::getInstance()->createEffect(name, false));
}

IEffectNode* ToolkitModelServices::createEffectByHash(uint32_t hash) {
  return ToolkitEffectNode::create(EffectCache::getInstance()->createEffect(hash, false));
}

engine::Component* ToolkitModelServices::createCopyTransformComponent(engine::Node* target) {
  return CopyTransformComponent::create(target);
}

// The name is hashed on each call; playSeByHash() skips that step.
void ToolkitModelServices::playSe(const std::string& name) { qfglib::SoundManager::getInstance().playSe(name); }

void ToolkitModelServices::playSeByHash(uint32_t hash) { qfglib::SoundManager::getInstance().playSe(hash); }
