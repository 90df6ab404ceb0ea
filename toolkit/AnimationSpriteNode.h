#pragma once
// The scene node that shows one animation file. It makes one scene node per file node (a plain
// node, a CustomSprite, a nested AnimationSpriteNode or a particle emitter), loads the file's
// texture sheets, owns the player and, every frame, applies the player's records to the scene
// nodes and starts the effects and sounds that event keys name. Main thread only.
//
// Files named inside the file (nested animations, particle files, sheets) are taken from the file's
// directory; sheets go through the localised paths, the others do not.

#include "platform/engine/Node.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vec2.h"
#include "toolkit/AnimationFile.h"
#include "toolkit/AnimationSpriteParams.h"
#include "toolkit/AnimationSpritePlayer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
class Touch;
}  // namespace engine

class AnimationSpriteNode : public engine::Node {
 public:
  using SpriteParams = AnimationSpritePlayer::SpriteParams;

  // Displayed opacity (0 to 255) below which a sprite is not hit.
  static constexpr uint8_t kMinHitOpacity = 20;
  // Endless emitters are warmed up with this many updates of kWarmUpStep seconds at creation.
  static constexpr int kWarmUpSteps = 300;
  static constexpr float kWarmUpStep = 0.016666668f;
  // A file node's scene node gets z order and tag kChildOrderStep x (its parent's child count).
  static constexpr int kChildOrderStep = 10;
  // Files nested deeper than this, or nesting a file being made, leave their slot empty.
  static constexpr size_t kMaxNestingDepth = 16;
  // Nodes one file may bring with everything it nests; a nested file that would pass it is left out.
  static constexpr size_t kMaxNodesPerFile = 65536;

  // Reads the whole file (not localised); the directory is the path up to its last "/". Null when
  // the file is missing, unreadable or malformed, or is being made already (it nests itself). An
  // empty animation name plays the first one.
  static AnimationSpriteNode* create(const std::string& path, const std::string& animation);
  // From bytes already in memory (verified, or built in code); null for empty bytes.
  static AnimationSpriteNode* create(const SharedBytes& data, const std::string& directory,
                                     const std::string& animation);

  AnimationSpriteNode() = default;
  ~AnimationSpriteNode() override;

  bool initWithAnimData(const SharedBytes& data, const std::string& directory, const std::string& animation);

  // Schedules the per-frame update at priority 0 after the base; onExit unschedules it.
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // Selection. Each applies the records at once when the player accepts.
  // Restarts even the current animation; with resetInstances every nested instance first restarts
  // the animation its file node names, recursively.
  bool setAnimation(const std::string& name, bool resetInstances = true);
  bool setAnimation(int index);
  // Keeps the current animation running when it is the one named.
  bool setAnimationIfDifferent(const std::string& name);
  // Cleared by every selection: set it after selecting.
  void setNextAnimation(const std::string& name);
  bool hasAnimation(const std::string& name) const;
  int getAnimationIndex() const;
  bool isPlaying() const;
  // May exceed the last frame after a play-once animation ended.
  float getCurrentFrameNumber() const;
  // Multiplies the frame time; applied to this node and, recursively, to its nested instances.
  void setPlaySpeed(float speed);
  float getPlaySpeed() const { return playSpeed_; }

  // Lookup. Scene nodes are owned by this node; null for a name or id the file lacks.
  engine::Node* getNodeByName(const std::string& name) const;
  // This file first, then the nested instances, depth first in node id order.
  engine::Node* getNodeByNameRecursive(const std::string& name) const;
  engine::Node* getNode(int id) const;
  int getParentId(int id) const;  // -1 for an id the file lacks
  int getNumberOfNodes() const { return static_cast<int>(nodes_.size()); }
  std::string getNodeName(int id) const;

  // Geometry from the file's bounding box.
  engine::Rect getRelativeRect() const;
  // Places the box's point at `anchor` (fractions of its size) on `position`.
  void setPositionWithAnchorPoint(const engine::Vec2& position, const engine::Vec2& anchor);
  // As setPositionWithAnchorPoint over the box grown by `margin` on each side, corrected by the
  // position of file node 0's scene node.
  void layout(const engine::Vec2& anchor, const engine::Vec2& position, const engine::Vec2& margin);

  // True when the touch (plus offset) lies on a touchable sprite of this file (edges included)
  // shown at displayed opacity >= kMinHitOpacity with every ancestor visible. Sprites of nested
  // instances are not tested.
  bool isHit(const engine::Touch* touch) const;
  bool isHitWithOffset(const engine::Touch* touch, const engine::Vec2& offset) const;
  // A point (world space) that isHit accepts: the centre of the first touchable sprite shown; none
  // when no sprite of the file can be hit.
  std::optional<engine::Vec2> getHitPoint() const;
  // The node and every ancestor up to the root are visible.
  static bool isHierarchyVisible(const engine::Node* node);

  // Shows `fileName` (not localised) wherever the file shows sheet `sheetName`, scaling the cell
  // rectangles by the size ratio. Takes effect when a cell is next applied.
  void replaceTexture(const std::string& sheetName, const std::string& fileName);
  // Shows exported cell `toId` wherever exported cell `fromId` is shown, at once. False when the
  // file exports either id not.
  bool remapCell(uint32_t fromId, uint32_t toId);
  // Keeps the properties of `mask` (AnimationSpriteParams::DirtyBit values) of the named node out of
  // the animation's control, replacing an earlier mask. Ignored for node id 0 and unknown names.
  void disableUpdating(const std::string& nodeName, uint32_t mask);
  // Every endless particle emitter of this file runs `count` updates of `dt` seconds.
  void warmUpEffectNodes(float dt, int count);
  // Loads the sheets (localised) through the texture cache, retained, in sheet order.
  void loadTextures();

  // Nested instances: each restarts the animation its file node names (recursively), then the
  // instance's records are applied.
  void setInitialAnimationToInstances();
  // The trigger callback: restarts the nested instance of file node `id` (not deeper ones).
  void restartInstanceAnimation(int id);

  // Applies the pending records to the scene nodes and clears them.
  void updateNodes();

  // Used only by the widget touch handlers.
  bool isTouchInside() const { return touchInside_; }
  void setTouchInside(bool inside) { touchInside_ = inside; }

  // The local z order the parent file gave this node as a nested instance; 0 otherwise.
  int getBaseZOrder() const { return baseZOrder_; }
  const std::string& getDirectory() const { return directory_; }
  const AnimationSpritePlayer* getPlayer() const { return player_.get(); }
  const SpriteParams& getRecords() const { return records_; }

 private:
  // The first touchable sprite of this file shown (as isHit counts it) that `accepts`, or null.
  const engine::Node* findHitSprite(const std::function<bool(const engine::Node*)>& accepts) const;
  void releaseContent();
  engine::Node* makeSceneNode(int id, AnimationNodeKind kind, const AnimationSpritePlayer::NodeParam& param,
                              bool& endlessEmitter);
  void applyRecord(int id, AnimationSpriteParams::SpriteParam& record);
  void applyCell(engine::Node* node, const AnimationSpriteParams::SpriteParam& record);
  void applyZOrder(int z);
  void startEvent(engine::Node* node, const AnimationSpriteParams::SpriteParam& record);
  // True when the effect is an animation of this node's file or of a file above it (an effect that
  // started this one): it would start itself again without end.
  bool startsItself(uint32_t effectHash) const;
  AnimationSpriteNode* instanceAt(int id) const;

  bool touchInside_ = false;
  int baseZOrder_ = 0;
  // The z order a file's z value replaced; restored when the file's z goes back to 0, unless the
  // order was changed since the file set zSetByFile_.
  bool zFromFile_ = false;
  int zBeforeFile_ = 0;
  int zSetByFile_ = 0;
  std::vector<engine::Texture2D*> textures_;  // retained; null where a sheet failed to load
  std::vector<engine::Node*> nodes_;          // retained; null where a nested file or emitter failed
  std::map<int, uint32_t> updateMasks_;
  std::vector<int> parentIds_;
  std::vector<AnimationSpritePlayer::NodeParam> nodeParams_;  // what each nested instance plays
  std::unique_ptr<AnimationSpritePlayer> player_;
  SpriteParams records_;
  std::string directory_;
  std::map<std::string, std::string> textureReplacements_;
  float playSpeed_ = 1.0f;
  bool hasEndlessEmitter_ = false;
};
