#pragma once
// What the gameplay model needs from the layers above it: animation nodes, effect nodes, the
// copy-transform component and sound effects. The toolkit's animation sprite node, the effect cache
// and the sound manager provide them; whoever creates the model installs an implementation first
// (the app at start-up, tests a fake). Main thread only.

#include <cstdint>
#include <string>

#include "platform/engine/Node.h"

namespace engine {
class Component;
class Touch;
}  // namespace engine

// An animation node: plays the named animations of one animation file.
class IAnimationNode : public engine::Node {
 public:
  // Plays `name` from its first frame now.
  virtual void setAnimation(const std::string& name) = 0;
  // Plays `name` once the current animation has ended.
  virtual void setNextAnimation(const std::string& name) = 0;
  // Plays `name` from its first frame unless it is the current animation.
  virtual void setAnimationIfDifferent(const std::string& name) = 0;
  // The animation playing now ("" before any).
  virtual std::string getCurrentAnimation() const = 0;
  // False once a play-once animation has shown its last frame (a looping one keeps playing).
  virtual bool isAnimationPlaying() const = 0;
  virtual bool hasAnimation(const std::string& name) const = 0;
  // A node of the file by name: the file's own nodes only, or also those of nested animations.
  virtual engine::Node* getNodeByName(const std::string& name) const = 0;
  virtual engine::Node* getNodeByNameRecursive(const std::string& name) const = 0;
  // Stops the animation from setting the properties in `mask` on the named node (0x8 scale x,
  // 0x10 scale y).
  virtual void disableUpdating(const std::string& nodeName, uint32_t mask) = 0;
  // Shows `path` wherever the file shows the texture sheet `sheet`.
  virtual void replaceTexture(const std::string& sheet, const std::string& path) = 0;
  // Whether the touch location plus `offset` (screen points) falls on a touchable sprite shown now.
  virtual bool isHitWithOffset(const engine::Touch* touch, const engine::Vec2& offset) const = 0;
  bool isHit(const engine::Touch* touch) const { return isHitWithOffset(touch, engine::Vec2()); }
};

// An effect node of the effect cache, made not to remove itself when finished.
class IEffectNode : public engine::Node {
 public:
  virtual void start() = 0;
  virtual void stop() = 0;
};

class ModelServices {
 public:
  virtual ~ModelServices() = default;
  // An autoreleased animation node of the file at `path` playing `startAnimation` ("" = the file's
  // first); none when the file cannot be read.
  virtual IAnimationNode* createAnimationNode(const std::string& path, const std::string& startAnimation) = 0;
  // An autoreleased effect of the effect list by name or by 32-bit name hash; none when unknown.
  virtual IEffectNode* createEffect(const std::string& name) = 0;
  virtual IEffectNode* createEffectByHash(uint32_t hash) = 0;
  // An autoreleased component that copies its owner's world position, rotation and scale onto
  // `target` in every update of the owner.
  virtual engine::Component* createCopyTransformComponent(engine::Node* target) = 0;
  // Sound effects by name and by 32-bit name hash.
  virtual void playSe(const std::string& name) = 0;
  virtual void playSeByHash(uint32_t hash) = 0;

  // The installed services (the caller keeps ownership); without any, nothing is created or played.
  static void install(ModelServices* services);
  static ModelServices& get();
  static bool isInstalled();
};
