/*
 * Builds a tree of scene nodes from an animation file and copies the player's changed values onto
 * it frame by frame. Creation verifies or receives the bytes, then makes the player and its
 * records, the textures and the nodes, in that order; selecting an animation or updating fills the
 * records that updateNodes applies. The records, node parameters, scene nodes and parent ids are
 * all indexed by the file's node id. Dirty bits mark the values still to be applied and are
 * cleared once a record is done. Nested files take the same route, under one shared chain that
 * stops endless nesting.
 */
#include "toolkit/AnimationSpriteNode.h"

#include "data/LocalizeManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/Engine.h"
#include "services/NameHash.h"
#include "services/SoundManager.h"
#include "toolkit/CustomSprite.h"
#include "toolkit/EffectCache.h"
#include "toolkit/EffectFactory.h"
#include "toolkit/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

using AnimationSpriteParams::SpriteParam;
namespace Dirty = AnimationSpriteParams;

// The user data of a created scene node holds its touchable flag as the pointer value 1 or 0.
void* touchableUserData(bool touchable) { return reinterpret_cast<void*>(static_cast<uintptr_t>(touchable ? 1 : 0)); }
// The user data is read as a flag and not followed as a pointer. Other code that stores a pointer
// there makes the node count as touchable.
bool isTouchable(const engine::Node* node) { return node->getUserData() != nullptr; }

// Gives null for an emitter of limited duration as well as for a node that is no emitter, so
// callers need a single null test.
qfglib::mod::ParticleSystem* asEndlessEmitter(engine::Node* node) {
  auto* emitter = dynamic_cast<qfglib::mod::ParticleSystem*>(node);
  return emitter && emitter->getDuration() == qfglib::mod::ParticleSystem::DURATION_INFINITY ? emitter : nullptr;
}

// Opacity 0..1 to the engine's byte, truncated; an overshoot of an easing curve must not wrap.
uint8_t opacityByte(float opacity) {
  // 0.5 gives 127.5 and so 127; 1.2 gives 306 and is held at 255; -0.1 gives -25 and is held at 0.
  const float value = std::trunc(opacity * 255.0f);
  if (!(value > 0.0f)) return 0;  // also NaN
  return value >= 255.0f ? 255 : static_cast<uint8_t>(value);
}

// The files being made on the main thread, outermost first. A file that nests itself, directly,
// through other files or through an event effect that starts while it is made, would otherwise
// recurse until the stack runs out.
struct FilesBeingMade {
  std::vector<std::string> paths;  // files read by path
  std::vector<const void*> data;   // every file's bytes, whatever their source
  size_t nodes = 0;                // of the outermost file and what it nests so far
};
// One instance serves every creation in progress, so a nested create sees the files its callers
// are still making. There is no locking, which is why creation belongs on the main thread.
FilesBeingMade& filesBeingMade() {
  static FilesBeingMade files;
  return files;
}

// Keeps a value on the chain for the length of a scope and takes it off on every way out, early
// returns included. Entries must end in the reverse order of their making, which local variables
// give. A copy would pop twice, so copying is deleted.
template <typename T>
class ChainEntry {
 public:
  ChainEntry(std::vector<T>& chain, T value) : chain_(chain) { chain_.push_back(std::move(value)); }
  ~ChainEntry() { chain_.pop_back(); }
  ChainEntry(const ChainEntry&) = delete;
  ChainEntry& operator=(const ChainEntry&) = delete;

 private:
  std::vector<T>& chain_;
};

// Counts the file's own nodes only; nested files add theirs when they are made. The root is used
// without a null test, so the caller must have checked the data first.
size_t nodeCountOf(const SharedBytes& data) {
  const auto* list = AnimationFile::root(data)->nodes();
  const auto* nodes = list != nullptr ? list->nodes() : nullptr;
  return nodes != nullptr ? nodes->size() : 0;
}

template <typename T>
bool onChain(const std::vector<T>& chain, const T& value) {
  return std::find(chain.begin(), chain.end(), value) != chain.end();
}

}  // namespace

// The chain is searched before loading, so a file that nests itself is not read again. Paths are
// compared as plain text: one file under two spellings passes this test and is stopped by the
// depth limit in initWithAnimData.
AnimationSpriteNode* AnimationSpriteNode::create(const std::string& path, const std::string& animation) {
  auto& paths = filesBeingMade().paths;
  if (onChain(paths, path)) {
    std::fprintf(stderr, "AnimationSpriteNode: the animation file \"%s\" contains itself\n", path.c_str());
    return nullptr;
  }
  SharedBytes data = AnimationFile::load(path);
  if (!data) {
    std::fprintf(stderr, "AnimationSpriteNode: cannot read the animation file \"%s\"\n", path.c_str());
    return nullptr;
  }
  // Stays on the chain until the call below has returned, and so covers everything the file nests.
  const ChainEntry<std::string> entry(paths, path);
  return create(data, AnimationFile::directoryOf(path), animation);
}

AnimationSpriteNode* AnimationSpriteNode::create(const SharedBytes& data, const std::string& directory,
                                                 const std::string& animation) {
  if (!AnimationFile::root(data)) return nullptr;
  auto* node = new (std::nothrow) AnimationSpriteNode();
  // A node whose init failed was not yet autoreleased, so it is deleted directly and its
  // destructor drops whatever init had gathered. On success the caller must retain the node or add
  // it to a parent to keep it.
  if (node && node->initWithAnimData(data, directory, animation)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

AnimationSpriteNode::~AnimationSpriteNode() { releaseContent(); }

// Gives back the references taken in initWithAnimData and loadTextures, skipping the empty slots,
// and clears the lists that share the node id as index together, so that they cannot get out of
// step.
void AnimationSpriteNode::releaseContent() {
  for (auto* node : nodes_) {
    if (node) node->release();
  }
  nodes_.clear();
  for (auto* texture : textures_) {
    if (texture) texture->release();
  }
  textures_.clear();
  parentIds_.clear();
  nodeParams_.clear();
  records_.clear();
  player_.reset();
}

bool AnimationSpriteNode::initWithAnimData(const SharedBytes& data, const std::string& directory,
                                           const std::string& animation) {
  if (!AnimationFile::root(data) || !Node::init()) return false;
  auto& chain = filesBeingMade().data;
  // Bytes are compared by address, which finds shared data that comes round again; separate loads
  // of one file have different addresses and are left to the path chain and the depth limit. With
  // 16 files on the chain the next one is refused.
  if (chain.size() >= kMaxNestingDepth || onChain(chain, static_cast<const void*>(data.get()))) {
    std::fprintf(stderr, "AnimationSpriteNode: an animation file in \"%s\" contains itself or nests too deep\n",
                 directory.c_str());
    return false;
  }
  // Files of a few nodes each, nesting each other many times over, would multiply without bound.
  size_t& nodesMade = filesBeingMade().nodes;
  // An empty chain means this is the outermost file, so the count begins anew.
  if (chain.empty()) nodesMade = 0;
  const size_t nodeCount = nodeCountOf(data);
  // The subtraction cannot wrap, since the total grows only after passing this test. With 65000
  // nodes made, 536 remain: a file of 536 nodes is accepted, one of 537 refused.
  if (nodeCount > kMaxNodesPerFile - nodesMade) {
    std::fprintf(stderr, "AnimationSpriteNode: an animation file in \"%s\" brings more than %zu nodes\n",
                 directory.c_str(), kMaxNodesPerFile);
    return false;
  }
  nodesMade += nodeCount;
  // Added only after the checks, so a refused file leaves the chain as it was. It lasts to the end
  // of this method, so effects started by the first updateNodes are counted and checked like
  // nested files.
  const ChainEntry<const void*> entry(chain, data.get());
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  releaseContent();
  directory_ = directory;

  player_ = std::make_unique<AnimationSpritePlayer>(data);
  player_->initSpriteParams(records_);
  nodeParams_ = player_->getNodeParams();
  // Installed before any scene node exists; restartInstanceAnimation ignores ids that have no node
  // yet.
  player_->setTriggerCallback([this](int id) { restartInstanceAnimation(id); });
  loadTextures();

  bool endless = false;
  const int count = static_cast<int>(records_.size());
  nodes_.reserve(count);
  parentIds_.reserve(count);
  for (int id = 0; id < count; ++id) {
    const auto kind = static_cast<AnimationNodeKind>(records_[id].kind);
    engine::Node* child = makeSceneNode(id, kind, nodeParams_[id], endless);
    const int parentId = records_[id].parent;
    if (child) {
      child->setCascadeColorEnabled(true);
      child->setCascadeOpacityEnabled(true);
      child->setUserData(touchableUserData(player_->isNodeTouchable(id)));
      // A parent comes before its children in a well-formed file; anything else stays detached.
      engine::Node* parent = parentId < 0 ? this : (parentId < id ? nodes_[parentId] : nullptr);
      // The parent is also null when its own slot stayed empty because its file could not be made.
      // Such a child is kept in the list but not shown.
      if (parent) {
        // The third child of a parent gets 2 x 10 = 20 as order and tag. The gaps leave room to
        // place other nodes between two file nodes.
        const int order = kChildOrderStep * static_cast<int>(parent->getChildrenCount());
        parent->addChild(child, order, order);
        if (auto* instance = dynamic_cast<AnimationSpriteNode*>(child)) instance->baseZOrder_ = order;
      }
      // Needed for detached children too: without it the autorelease pool would free them and
      // leave a dangling pointer in nodes_.
      child->retain();
    }
    // Null is stored as well, so that the position in the list stays equal to the node id.
    nodes_.push_back(child);
    parentIds_.push_back(parentId);
  }

  // A name the file lacks does not make init fail: the node is returned without the first records
  // applied. Callers that wait for the animation's end therefore ask hasAnimation themselves.
  const bool selected =
      animation.empty() ? player_->setAnimation(0, records_) : player_->setAnimation(animation, records_, false);
  if (selected) updateNodes();
  hasEndlessEmitter_ = endless;
  // 300 steps of 1/60 second run about 5 seconds of particles before the node is first drawn. This
  // follows updateNodes so that the emitters already have their first position and scale.
  if (endless) warmUpEffectNodes(kWarmUpStep, kWarmUpSteps);
  return true;
}

// Makes the scene node for one file node, not yet attached to anything. Null leaves the slot empty
// while the rest of the file is still built. The out parameter is only ever set to true, so one
// endless emitter is enough to ask for the warm-up.
engine::Node* AnimationSpriteNode::makeSceneNode(int id, AnimationNodeKind kind,
                                                 const AnimationSpritePlayer::NodeParam& param, bool& endlessEmitter) {
  switch (kind) {
    case AnimationNodeKind::Sprite:
      return CustomSprite::create();
    case AnimationNodeKind::Instance: {
      const std::string path = AnimationFile::instancePath(directory_, param.fileName);
      auto& paths = filesBeingMade().paths;
      // A path already on the chain is not loaded, and the missing data then takes the same
      // failure route as an unreadable file. The entry below is needed because the create overload
      // for bytes knows no path.
      SharedBytes data = onChain(paths, path) ? nullptr : AnimationFile::load(path);
      const ChainEntry<std::string> entry(paths, path);
      auto* instance = data ? create(data, directory_, "normal") : nullptr;
      if (!instance) {
        std::fprintf(stderr, "AnimationSpriteNode: nested animation \"%s\" of node %d cannot be made\n", path.c_str(),
                     id);
        return nullptr;
      }
      // The instance was made with "normal"; if it lacks the animation its file node names, it
      // stays as that left it. The player is called directly because deeper instances chose their
      // animations while being made and need no reset.
      if (instance->player_->setAnimation(param.animationName, instance->records_, false)) instance->updateNodes();
      return instance;
    }
    case AnimationNodeKind::Emitter: {
      const QFGLib::EffectRef* effect = player_->getEffectData(id);
      if (!effect) return nullptr;
      const std::string path = AnimationFile::emitterPath(directory_, player_->getString(effect->file()));
      auto* emitter = EffectFactory::createParticleFromFile(
          path,
          static_cast<EffectFactory::EffectPositionType>(EffectFactory::get_position_type(effect->position_type())),
          true);
      if (!emitter) {
        std::fprintf(stderr, "AnimationSpriteNode: particle file \"%s\" of node %d cannot be made\n", path.c_str(), id);
        return nullptr;
      }
      // Only noted here; the warm-up waits until all nodes exist and the first records are
      // applied.
      if (asEndlessEmitter(emitter)) endlessEmitter = true;
      return emitter;
    }
    case AnimationNodeKind::Group:
      break;
  }
  // Reached by groups, and by a kind outside the enum, which therefore still gives its children a
  // parent.
  return engine::Node::create();
}

// Releases the old sheets first, so a repeated call replaces the list instead of adding to it.
void AnimationSpriteNode::loadTextures() {
  for (auto* texture : textures_) {
    if (texture) texture->release();
  }
  textures_.clear();
  if (!player_) return;
  auto* cache = engine::Director::getInstance()->getTextureCache();
  for (const auto& name : player_->getTextureNames()) {
    const std::string path = LocalizeManager::getInstance()->getLocalizedFilePath(directory_ + name);
    engine::Texture2D* texture = cache->addImage(path);
    if (texture) {
      texture->retain();
    } else {
      std::fprintf(stderr, "AnimationSpriteNode: texture sheet \"%s\" cannot be loaded\n", path.c_str());
    }
    // A failed sheet keeps its place as null, because records refer to sheets by index: if sheet 1
    // fails, sheet 2 is still found at 2.
    textures_.push_back(texture);
  }
}

void AnimationSpriteNode::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void AnimationSpriteNode::onExit() {
  Node::onExit();
  unscheduleUpdate();
}

void AnimationSpriteNode::update(float dt) {
  // Scene nodes are touched only when the player reports a change. Nested instances are not
  // advanced from here: as children they schedule their own update, which is why setPlaySpeed
  // hands the speed down to them.
  if (player_ && player_->update(records_, playSpeed_ * dt)) updateNodes();
}

bool AnimationSpriteNode::setAnimation(const std::string& name, bool resetInstances) {
  // A refused name returns before the nested instances are reset, so a failed selection leaves
  // them running.
  if (!player_ || !player_->setAnimation(name, records_, false)) return false;
  if (resetInstances) setInitialAnimationToInstances();
  updateNodes();
  return true;
}

bool AnimationSpriteNode::setAnimation(int index) {
  // Does not reset the nested instances itself, unlike selection by name with its default
  // argument.
  if (!player_ || !player_->setAnimation(index, records_)) return false;
  updateNodes();
  return true;
}

bool AnimationSpriteNode::setAnimationIfDifferent(const std::string& name) {
  if (!player_ || !player_->setAnimation(name, records_, true)) return false;
  updateNodes();
  return true;
}

void AnimationSpriteNode::setNextAnimation(const std::string& name) {
  if (player_) player_->setNextAnimation(name);
}

bool AnimationSpriteNode::hasAnimation(const std::string& name) const { return player_ && player_->hasAnimation(name); }

int AnimationSpriteNode::getAnimationIndex() const { return player_ ? player_->getAnimationIndex() : -1; }

bool AnimationSpriteNode::isPlaying() const { return player_ && player_->isPlaying(); }

float AnimationSpriteNode::getCurrentFrameNumber() const { return player_ ? player_->getCurrentFrame() : 0.0f; }

void AnimationSpriteNode::setPlaySpeed(float speed) {
  playSpeed_ = speed;
  for (int id = 0; id < getNumberOfNodes(); ++id) {
    // Nested instances take over the same value, not a product: a speed of 2 replaces whatever
    // speed an instance had.
    if (auto* instance = instanceAt(id)) instance->setPlaySpeed(speed);
  }
}

// The id must be in range, since it is used as an index unchecked. The cast holds because
// makeSceneNode gives nodes of this kind an AnimationSpriteNode or null, so the result can be null
// for an instance that failed.
AnimationSpriteNode* AnimationSpriteNode::instanceAt(int id) const {
  if (records_[id].kind != static_cast<int16_t>(AnimationNodeKind::Instance)) return nullptr;
  return static_cast<AnimationSpriteNode*>(nodes_[id]);
}

engine::Node* AnimationSpriteNode::getNodeByName(const std::string& name) const {
  return player_ ? getNode(player_->getNodeId(name)) : nullptr;
}

engine::Node* AnimationSpriteNode::getNodeByNameRecursive(const std::string& name) const {
  if (engine::Node* own = getNodeByName(name)) return own;
  for (int id = 0; id < getNumberOfNodes(); ++id) {
    const AnimationSpriteNode* instance = instanceAt(id);
    if (!instance) continue;
    if (engine::Node* found = instance->getNodeByNameRecursive(name)) return found;
  }
  return nullptr;
}

engine::Node* AnimationSpriteNode::getNode(int id) const {
  return id >= 0 && id < getNumberOfNodes() ? nodes_[id] : nullptr;
}

int AnimationSpriteNode::getParentId(int id) const { return id >= 0 && id < getNumberOfNodes() ? parentIds_[id] : -1; }

std::string AnimationSpriteNode::getNodeName(int id) const {
  return player_ ? player_->getNodeName(id) : std::string();
}

engine::Rect AnimationSpriteNode::getRelativeRect() const {
  if (!player_) return engine::Rect();
  const QFGLib::BoundingBox box = player_->getBoundingBox();
  return engine::Rect(box.x(), box.y(), box.width(), box.height());
}

// With a box starting at x 10 and 100 wide, anchor 0.5 and position 200, the node goes to 200 -
// (10 + 50) = 140, which puts the box's middle at 200. The node's own scale and rotation do not
// enter the sum.
void AnimationSpriteNode::setPositionWithAnchorPoint(const engine::Vec2& position, const engine::Vec2& anchor) {
  const engine::Rect box = getRelativeRect();
  setPosition(position.x - (box.origin.x + box.size.width * anchor.x),
              position.y - (box.origin.y + box.size.height * anchor.y));
}

// With a box starting at x 10 and 100 wide, margin 5, position 200 and node 0 at x 0, anchor 0
// gives 200 - (10 - 5) = 195, so the grown box begins at 200 and the box itself at 205. Anchor 1
// gives 200 - (5 + 110) = 85, so the grown box ends at 200. Node 0's position is then subtracted.
void AnimationSpriteNode::layout(const engine::Vec2& anchor, const engine::Vec2& position, const engine::Vec2& margin) {
  const engine::Rect box = getRelativeRect();
  const engine::Node* first = getNode(0);
  const engine::Vec2 p0 = first ? first->getPosition() : engine::Vec2();
  setPosition(position.x - (box.origin.x - margin.x + (box.size.width + 2 * margin.x) * anchor.x) - p0.x,
              position.y - (box.origin.y - margin.y + (box.size.height + 2 * margin.y) * anchor.y) - p0.y);
}

bool AnimationSpriteNode::isHit(const engine::Touch* touch) const { return isHitWithOffset(touch, engine::Vec2()); }

bool AnimationSpriteNode::isHitWithOffset(const engine::Touch* touch, const engine::Vec2& offset) const {
  if (!touch) return false;
  const engine::Vec2 point = touch->getLocation() + offset;
  // The offset was added in world space; each sprite then converts the point to its own space, so
  // moved, scaled or rotated sprites are tested against their plain content rectangle.
  return findHitSprite([&](const engine::Node* node) {
           const engine::Vec2 local = node->convertToNodeSpace(point);
           const engine::Size& size = node->getContentSize();
           return local.x >= 0 && local.x <= size.width && local.y >= 0 && local.y <= size.height;
         }) != nullptr;
}

std::optional<engine::Vec2> AnimationSpriteNode::getHitPoint() const {
  // Accepting every candidate gives the first sprite that passes the opacity, visibility and touch
  // tests. Its centre lies inside its content rectangle, so the point meets the bounds test of
  // isHitWithOffset.
  const engine::Node* sprite = findHitSprite([](const engine::Node*) { return true; });
  if (!sprite) return std::nullopt;
  const engine::Size& size = sprite->getContentSize();
  return sprite->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// Goes through the sprites in node id order, not drawing order, so with overlapping sprites the
// lowest id wins. The predicate is called only for sprites that pass the other tests, and so need
// not repeat them.
const engine::Node* AnimationSpriteNode::findHitSprite(const std::function<bool(const engine::Node*)>& accepts) const {
  for (int id = 0; id < getNumberOfNodes(); ++id) {
    const engine::Node* node = nodes_[id];
    if (!node || records_[id].kind != static_cast<int16_t>(AnimationNodeKind::Sprite)) continue;
    if (node->getDisplayedOpacity() < kMinHitOpacity || !isHierarchyVisible(node) || !isTouchable(node)) continue;
    if (accepts(node)) return node;
  }
  return nullptr;
}

// A node's own flag says nothing about a hidden ancestor, so the whole chain of parents is walked.
bool AnimationSpriteNode::isHierarchyVisible(const engine::Node* node) {
  for (; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

void AnimationSpriteNode::replaceTexture(const std::string& sheetName, const std::string& fileName) {
  textureReplacements_[sheetName] = fileName;
}

bool AnimationSpriteNode::remapCell(uint32_t fromId, uint32_t toId) {
  if (!player_ || !player_->remapCell(fromId, toId)) return false;
  player_->refreshTextures(records_);
  updateNodes();
  return true;
}

void AnimationSpriteNode::disableUpdating(const std::string& nodeName, uint32_t mask) {
  if (!player_) return;
  const int id = player_->getNodeId(nodeName);
  // A mask of 0 gives all properties back to the animation, as applyRecord then removes no bits.
  if (id > 0) updateMasks_[id] = mask;
}

// Nested instances are not visited: each warms up its own emitters when it is made.
void AnimationSpriteNode::warmUpEffectNodes(float dt, int count) {
  for (auto* node : nodes_) {
    auto* emitter = node ? asEndlessEmitter(node) : nullptr;
    if (!emitter) continue;
    for (int i = 0; i < count; ++i) emitter->update(dt);
  }
}

void AnimationSpriteNode::setInitialAnimationToInstances() {
  for (int id = 0; id < getNumberOfNodes(); ++id) {
    AnimationSpriteNode* instance = instanceAt(id);
    // When an instance refuses the animation, the instances below it are left alone too.
    if (!instance || !instance->player_->setAnimation(nodeParams_[id].animationName, instance->records_, false)) {
      continue;
    }
    instance->setInitialAnimationToInstances();
    instance->updateNodes();
  }
}

void AnimationSpriteNode::restartInstanceAnimation(int id) {
  // The id comes from the player, which may call while nodes_ is still being filled, so it must be
  // checked before instanceAt uses it as an index.
  if (id < 0 || id >= getNumberOfNodes()) return;
  AnimationSpriteNode* instance = instanceAt(id);
  if (!instance) return;
  if (instance->player_->setAnimation(nodeParams_[id].animationName, instance->records_, false)) {
    instance->updateNodes();
  }
}

// The order of ids matters: an attached parent has a lower id than its children, so its anchor is
// up to date when applyRecord reads it to place them.
void AnimationSpriteNode::updateNodes() {
  const int count = std::min(getNumberOfNodes(), static_cast<int>(records_.size()));
  for (int id = 0; id < count; ++id) applyRecord(id, records_[id]);
}

// Applies the pending values of one record in a fixed order: the cell before visibility and
// anchor, the flips before the anchor that depends on them, and the event last, when the node is
// fully placed.
void AnimationSpriteNode::applyRecord(int id, SpriteParam& record) {
  if (!updateMasks_.empty()) {
    const auto mask = updateMasks_.find(id);
    // Masked changes are dropped, not put off: after the mask is lifted a property moves again
    // only when the player next marks it dirty.
    if (mask != updateMasks_.end()) record.dirty &= ~mask->second;
  }
  const uint32_t dirty = record.dirty;
  engine::Node* node = nodes_[id];
  if (dirty == 0 || !node) {
    // Cleared for an empty slot as well, so that old changes do not pile up there.
    record.dirty = 0;
    return;
  }
  const bool sprite = record.kind == static_cast<int16_t>(AnimationNodeKind::Sprite);
  auto* customSprite = sprite ? static_cast<CustomSprite*>(node) : nullptr;

  if (customSprite && (dirty & Dirty::DirtyCell)) applyCell(node, record);

  // The file measures from the parent's anchor, the scene from the parent's corner, so the anchor
  // is added. For a parent of 40 x 20 with anchor 0.5 the anchor point is (20, 10); x 5 with
  // offset 1 then gives 26. An axis without a dirty bit keeps its current value, such as one a
  // caller set under a mask.
  if (dirty & (Dirty::DirtyX | Dirty::DirtyOffsetX | Dirty::DirtyY | Dirty::DirtyOffsetY)) {
    engine::Vec2 parentAnchor;
    if (record.parent >= 0) {
      if (const engine::Node* parent = getNode(record.parent)) parentAnchor = parent->getAnchorPointInPoints();
    }
    engine::Vec2 position = node->getPosition();
    if (dirty & (Dirty::DirtyX | Dirty::DirtyOffsetX)) position.x = parentAnchor.x + (record.x + record.offsetX);
    if (dirty & (Dirty::DirtyY | Dirty::DirtyOffsetY)) position.y = parentAnchor.y + (record.y + record.offsetY);
    node->setPosition(position);
  }
  if (dirty & Dirty::DirtyScaleX) node->setScaleX(record.scaleX);
  if (dirty & Dirty::DirtyScaleY) node->setScaleY(record.scaleY);
  if (dirty & Dirty::DirtyOpacity) node->setOpacity(opacityByte(record.opacity));
  // Changes the order of this whole node, not of the child the record belongs to. If several
  // records carry a z change, the highest id is applied last.
  if (dirty & Dirty::DirtyZ) applyZOrder(record.z);
  if (dirty & Dirty::DirtyRotation) node->setRotation(record.rotation);
  if (dirty & Dirty::DirtyVisible) node->setVisible(!(record.flags & Dirty::FlagHidden));
  if (dirty & Dirty::DirtyColor) node->setColor(engine::Color3B(record.color.r, record.color.g, record.color.b));

  if (customSprite) {
    if (dirty & Dirty::DirtyFlipX) customSprite->setFlippedX((record.flags & Dirty::FlagFlipX) != 0);
    if (dirty & Dirty::DirtyFlipY) customSprite->setFlippedY((record.flags & Dirty::FlagFlipY) != 0);
  }
  // A flip mirrors the image, so the anchor is mirrored with it; the adjustment is added
  // afterwards, unmirrored. Anchor 0.3 on a flipped sprite with adjustment 0.1 gives 0.7 + 0.1 =
  // 0.8. The flip is read from the sprite, so one set in an earlier frame counts too.
  if (dirty & (Dirty::DirtyCell | Dirty::DirtyFlipX | Dirty::DirtyFlipY | Dirty::DirtyAnchorAdjustX |
               Dirty::DirtyAnchorAdjustY)) {
    engine::Vec2 anchor(record.anchorX, record.anchorY);
    if (customSprite && customSprite->isFlippedX()) anchor.x = 1.0f - anchor.x;
    if (customSprite && customSprite->isFlippedY()) anchor.y = 1.0f - anchor.y;
    node->setAnchorPoint(engine::Vec2(anchor.x + record.anchorAdjustX, anchor.y + record.anchorAdjustY));
  }
  if (customSprite && (dirty & Dirty::DirtyVertex)) customSprite->setVertexOffset(record.vertex);
  if (dirty & Dirty::DirtyEvent) startEvent(node, record);
  record.dirty = 0;
}

void AnimationSpriteNode::applyCell(engine::Node* node, const SpriteParam& record) {
  auto* sprite = static_cast<CustomSprite*>(node);
  if (record.textureName.empty()) {
    // No cell: draw nothing, even if the visibility step shows the sprite again.
    sprite->setVisible(false);
    sprite->setTextureRect(engine::Rect());
    return;
  }
  float ratioX = 1.0f, ratioY = 1.0f;
  const auto replacement =
      textureReplacements_.empty() ? textureReplacements_.end() : textureReplacements_.find(record.textureName);
  // A replacement sheet may have another size, so the cell is scaled to it: for a sheet authored
  // 256 wide and replaced by one of 512 the ratio is 2, and a cell at x 10 of width 50 is cut at
  // 20 with width 100. The content size must be read before setTextureRect, while it stands for
  // the whole image. An authored size of 0 keeps the ratio at 1 and avoids a division by zero.
  if (replacement != textureReplacements_.end()) {
    sprite->setTexture(replacement->second);
    const auto authored = player_->getTextureSize(record.textureIndex);
    const engine::Size size = sprite->getContentSize();
    if (authored.width > 0) ratioX = size.width / static_cast<float>(authored.width);
    if (authored.height > 0) ratioY = size.height / static_cast<float>(authored.height);
  } else {
    // An index beyond the list and a sheet that failed to load both give a null texture.
    engine::Texture2D* texture = record.textureIndex < textures_.size() ? textures_[record.textureIndex] : nullptr;
    sprite->setTexture(texture);
  }
  const auto& rect = record.textureRect;
  sprite->setTextureRect(engine::Rect(rect.x * ratioX, rect.y * ratioY, rect.width * ratioX, rect.height * ratioY));
}

// Starting at order 20, z 5 saves 20 and sets 5, z 7 sets 7 and still remembers 20, and z 0
// restores 20. If a caller set 30 in between, z 0 finds an order the file did not set and leaves
// 30 in place.
void AnimationSpriteNode::applyZOrder(int z) {
  // A file's z value orders this node among its siblings; 0 gives back the order it had before
  // the file changed it (the base z order of a nested instance, or the caller's). An order set
  // since by anyone else (the parent file adding a nested instance, a caller) is the one to keep.
  const int current = getLocalZOrder();
  if (zFromFile_ && current != zSetByFile_) zFromFile_ = false;
  int target;
  if (z != 0) {
    // Saved only on the first change away from the outside order; saving again would replace it
    // with one of the file's own values.
    if (!zFromFile_) {
      zBeforeFile_ = current;
      zFromFile_ = true;
    }
    zSetByFile_ = z;
    target = z;
  } else {
    if (!zFromFile_) return;
    target = zBeforeFile_;
    zFromFile_ = false;
  }
  if (target != current) setLocalZOrder(target);
}

// Compares the shared bytes by address with those of this node and every animation above it. While
// a file is being made it has no parent yet and the walk ends at that node; the chain in
// initWithAnimData covers that case.
bool AnimationSpriteNode::startsItself(uint32_t effectHash) const {
  const EffectCache::EffectCacheEntry* entry = EffectCache::getInstance()->findEntry(effectHash);
  if (!entry || !entry->data) return false;
  for (const engine::Node* above = this; above; above = above->getParent()) {
    const auto* animation = dynamic_cast<const AnimationSpriteNode*>(above);
    if (animation && animation->player_ && animation->player_->getData() == entry->data) return true;
  }
  return false;
}

void AnimationSpriteNode::startEvent(engine::Node* node, const SpriteParam& record) {
  // An effect that would start itself again is left out, as a file that nests itself is.
  if (record.eventEffectHash != qfglib::kNameHashNone && !startsItself(record.eventEffectHash)) {
    if (engine::Node* effect = EffectCache::getInstance()->createEffect(record.eventEffectHash, true)) {
      // A child is placed from the node's corner, so the anchor point is added to keep the effect
      // on the node's pivot. Its own position is kept as an offset.
      const engine::Vec2& anchor = node->getAnchorPointInPoints();
      if (anchor.x != 0 || anchor.y != 0) effect->setPosition(effect->getPosition() + anchor);
      // Attached before being started, so the effect already has its parent and place when start
      // runs.
      node->addChild(effect);
      if (auto* playable = dynamic_cast<engine::Playable*>(effect)) playable->start();
    }
  }
  // Independent of the effect: the sound plays even when the effect was left out or could not be
  // made.
  if (record.eventSoundHash != qfglib::kNameHashNone) qfglib::SoundManager::getInstance().playSe(record.eventSoundHash);
}
