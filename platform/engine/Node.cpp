/*
 * Keeps a tree of retained children in draw order and passes placement, colour, opacity and life
 * cycle events down it. Setters store values and mark the local transform dirty; the matrix is
 * recomputed when next asked for, and world transforms are multiplied up the parent chain on each
 * request. Enter, exit and cleanup walk a retained copy of the child list, since callbacks may
 * change the tree meanwhile. Timed work, actions and event listeners live in managers obtained
 * from the director, with the node as their target, and the node's running state decides whether
 * new timed work and actions start paused.
 */
#include "platform/engine/Node.h"

#include "platform/engine/Action.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/GLProgramState.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Touch.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {
// One counter serves the whole program, so a node inserted later has a higher number than any
// inserted before, whichever parent it joins. It is not synchronised and relies on main-thread
// use.
uint64_t nextArrival() {
  static uint64_t counter = 0;
  return ++counter;
}

// Takes z and arrival as plain values so the same test can compare a node with any sort key.
// Arrival decides between equal z values.
bool drawsBefore(const Node* a, int z, uint64_t arrival) {
  return a->getLocalZOrder() != z ? a->getLocalZOrder() < z : a->getOrderOfArrival() < arrival;
}

constexpr float kDegreesToRadians = 0.01745329252f;
}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() {
  Director* director = Director::getInstance();
  scheduler_ = director->getScheduler();
  actionManager_ = director->getActionManager();
  eventDispatcher_ = director->getEventDispatcher();
}

bool Node::init() { return true; }

// Children may outlive this node if something else retains them, so their parent pointer is
// cleared before the release. They get no exit or cleanup call here. The managers are told to drop
// this node last, because scheduled callbacks can hold a raw pointer to it.
Node::~Node() {
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  for (Component* component : components_) {
    component->onRemove();
    component->setOwner(nullptr);
    component->release();
  }
  components_.clear();
  eventDispatcher_->removeEventListenersForTarget(this);
  actionManager_->removeAllActionsFromTarget(this);
  scheduler_->unscheduleAllForTarget(this);
  if (programState_) programState_->release();
}

// ---- structure

void Node::insertChild(Node* child, int localZOrder) {
  child->localZOrder_ = localZOrder;
  child->orderOfArrival_ = nextArrival();
  // The fresh arrival number is the highest so far, so the child lands after its siblings of equal
  // z. With siblings at z 0, 0, 5, a new child at z 0 goes to index 2. The list must already be
  // sorted, and the reference count is left to the caller.
  auto at = std::upper_bound(children_.begin(), children_.end(), child, [](const Node* c, const Node* other) {
    return drawsBefore(c, other->localZOrder_, other->orderOfArrival_);
  });
  children_.insert(at, child);
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
  // The asserts stop debug builds; with asserts compiled out, the same conditions make the call
  // return without adding the child.
  assert(child && "addChild: child is null");
  if (!child) return;
  assert(!child->parent_ && "addChild: the child already has a parent; remove it from that parent first");
  if (child->parent_ || child == this) return;
  child->retain();
  insertChild(child, localZOrder);
  child->parent_ = this;
  // The inherited colour and opacity are applied before onEnter, so the child's enter code already
  // sees its final displayed values.
  child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
  child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
  // A parent already on stage has finished or begun its own enter walk, so the child must be
  // entered here. Under a parent not yet running, the child waits for that parent's onEnter.
  if (running_) {
    child->onEnter();
    if (transitionFinished_) child->onEnterTransitionDidFinish();
  }
}

// The tag is set before the add so that it is readable in the child's onEnter. It stays set even
// if the add is refused.
void Node::addChild(Node* child, int localZOrder, int tag) {
  if (child) child->tag_ = tag;
  addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (child) child->name_ = name;
  addChild(child, localZOrder);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
  // Held for the duration: an exit callback may remove (and release) the child itself.
  child->retain();
  if (running_ && child->running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The exit callbacks may have changed the children; find the child again.
  if (index >= children_.size() || children_[index] != child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    index = static_cast<size_t>(it - children_.begin());
  }
  // If a callback already removed the child, the search ends at the list's size and this block is
  // skipped, because the nested removal has cleared the parent and dropped the parent's reference.
  if (index < children_.size()) {
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    // Without a parent, the displayed values fall back to the node's own: 255 and white leave them
    // unscaled.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::WHITE);
    child->release();
  }
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  // The parent pointer alone is not enough: during removeAllChildrenWithCleanup a child still
  // points here although the list has been emptied. The search then fails and the outer loop
  // finishes the removal.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  std::vector<Node*> leaving;
  // Emptying the list first means exit callbacks can't disturb the loop. A child added by such a
  // callback goes into the now separate list and stays. The taken-over references are released one
  // by one below.
  leaving.swap(children_);
  for (Node* child : leaving) {
    if (running_ && child->running_) {
      child->onExitTransitionDidStart();
      child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::WHITE);
    child->release();
  }
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

Scene* Node::getScene() const {
  const Node* root = this;
  while (root->parent_) root = root->parent_;
  // Gives null when the topmost node is not a Scene, for instance in a detached subtree. A scene
  // asked for its own scene returns itself.
  return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setLocalZOrder(int z) {
  if (z == localZOrder_) return;
  if (!parent_) {
    localZOrder_ = z;
    return;
  }
  auto& siblings = parent_->children_;
  auto at = std::find(siblings.begin(), siblings.end(), this);
  // Not among them while the parent removes all its children (an exit callback may reorder).
  if (at == siblings.end()) {
    localZOrder_ = z;
    return;
  }
  // Moves the pointer within the list without retain or release, since insertChild does not touch
  // the count. It also assigns a new arrival number, placing the node last among siblings of the
  // new z.
  siblings.erase(at);
  parent_->insertChild(this, z);
}

// ---- placement

void Node::setPlacementDirty() { markTransformDirty(); }

void Node::setPosition(const Vec2& position) {
  position_ = position;
  setPlacementDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
  anchorPoint_ = anchor;
  // The anchor in points is derived from both anchor and size, so both setters recompute it:
  // anchor (0.5, 0.5) with size 100 by 40 gives (50, 20).
  anchorPointInPoints_ = {contentSize_.width * anchor.x, contentSize_.height * anchor.y};
  setPlacementDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchorPointForPosition_ = ignore;
  setPlacementDirty();
}

void Node::setContentSize(const Size& size) {
  contentSize_ = size;
  anchorPointInPoints_ = {size.width * anchorPoint_.x, size.height * anchorPoint_.y};
  setPlacementDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  setPlacementDirty();
}

void Node::setScaleX(float scaleX) {
  scaleX_ = scaleX;
  setPlacementDirty();
}

void Node::setScaleY(float scaleY) {
  scaleY_ = scaleY;
  setPlacementDirty();
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  setPlacementDirty();
}

Rect Node::getBoundingBox() const { return getNodeToParentTransform().transformBounds(Rect(Vec2::ZERO, contentSize_)); }

// ---- appearance

void Node::setOpacity(uint8_t opacity) {
  opacity_ = opacity;
  // Uses the parent's displayed value, which already includes its ancestors, or 255 when the
  // parent does not cascade.
  updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
  color_ = color;
  updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  // Integer division rounds down: own 128 under a parent showing 128 gives 16384 / 255 = 64. The
  // walk stops at a node that does not cascade, as its children do not depend on its value.
  displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
  updateColor();
  if (cascadeOpacity_) {
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
  }
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
  displayedColor_ = {static_cast<uint8_t>(color_.r * parentColor.r / 255),
                     static_cast<uint8_t>(color_.g * parentColor.g / 255),
                     static_cast<uint8_t>(color_.b * parentColor.b / 255)};
  updateColor();
  if (cascadeColor_) {
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
  }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  if (cascadeOpacity_ == enabled) return;
  cascadeOpacity_ = enabled;
  // Only the children need refreshing; this node's own displayed value does not depend on its
  // cascade flag.
  for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
  if (cascadeColor_ == enabled) return;
  cascadeColor_ = enabled;
  for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
}

// ---- transforms

const Mat4& Node::getNodeToParentTransform() const {
  if (transformDirty_) {
    float x = position_.x, y = position_.y;
    // Shifts by the unscaled anchor offset, while scale and rotation still pivot on the anchor.
    // With position x 100, anchor x 10 and scale 2, x becomes 110 and the left edge lands at 110 -
    // 20 = 90.
    if (ignoreAnchorPointForPosition_) {
      x += anchorPointInPoints_.x;
      y += anchorPointInPoints_.y;
    }
    // translate(x, y) · rotate(-rotation) · scale · translate(-anchor), written out.
    const float radians = -rotation_ * kDegreesToRadians;
    const float c = rotation_ == 0 ? 1.f : std::cos(radians);
    const float s = rotation_ == 0 ? 0.f : std::sin(radians);
    Mat4 t;
    t.m[0] = c * scaleX_;
    t.m[1] = s * scaleX_;
    t.m[4] = -s * scaleY_;
    t.m[5] = c * scaleY_;
    const float ax = anchorPointInPoints_.x, ay = anchorPointInPoints_.y;
    // Chooses the translation so that the anchor lands on (x, y). For position (100, 50), anchor
    // (10, 20) in points, scale 2 and no rotation, this gives 100 - 20 = 80 and 50 - 40 = 10.
    t.m[12] = x - (t.m[0] * ax + t.m[4] * ay);
    t.m[13] = y - (t.m[1] * ax + t.m[5] * ay);
    transform_ = t;
    transformDirty_ = false;
    inverseDirty_ = true;
  }
  return transform_;
}

void Node::setNodeToParentTransform(const Mat4& transform) {
  transform_ = transform;
  transformDirty_ = false;
  inverseDirty_ = true;
}

const Mat4& Node::getParentToNodeTransform() const {
  // Must run before the flag is tested, because recomputing the transform is what marks the cached
  // inverse stale. A singular transform, such as one with zero scale, yields the identity as its
  // inverse.
  const Mat4& t = getNodeToParentTransform();
  if (inverseDirty_) {
    inverse_ = t.getInversed();
    inverseDirty_ = false;
  }
  return inverse_;
}

Mat4 Node::getNodeToWorldTransform() const {
  Mat4 t = getNodeToParentTransform();
  // Each ancestor is multiplied on the left, so the node's own transform applies first and the
  // root's last. Nothing is cached, so a moved ancestor needs no notice to its descendants.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

// ---- life cycle

void Node::onEnter() {
  if (onEnterCallback_) {
    // Runs a copy, because the callback may replace or clear the stored function while it
    // executes.
    auto fn = onEnterCallback_;
    fn();
  }
  transitionFinished_ = false;
  // Set after the callback and before the child walk, so each new child is entered once: one added
  // by the callback is in the copied list, and one added during the walk is entered by addChild.
  running_ = true;
  const std::vector<Node*> children = children_;
  for (Node* child : children) child->retain();
  for (Node* child : children) {
    // Skips a child that an earlier sibling's callback removed; the extra reference kept its
    // pointer valid until now.
    if (child->parent_ == this) child->onEnter();
    child->release();
  }
  for (Component* component : components_) component->onEnter();
  // Work registered while the node was off stage was added paused, and this starts it once
  // children and components have entered.
  resume();
}

void Node::onEnterTransitionDidFinish() {
  // Set before the walk so that a child added by one of these callbacks gets its own notice from
  // addChild, as it is missing from the copied list.
  transitionFinished_ = true;
  const std::vector<Node*> children = children_;
  for (Node* child : children) child->retain();
  for (Node* child : children) {
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
    child->release();
  }
}

void Node::onExitTransitionDidStart() {
  const std::vector<Node*> children = children_;
  for (Node* child : children) child->retain();
  for (Node* child : children) {
    if (child->parent_ == this) child->onExitTransitionDidStart();
    child->release();
  }
}

void Node::onExit() {
  // Not running from here on, so a callback that removes this node does not exit it twice.
  running_ = false;
  if (onExitCallback_) {
    auto fn = onExitCallback_;
    fn();
  }
  pause();
  const std::vector<Node*> children = children_;
  for (Node* child : children) child->retain();
  for (Node* child : children) {
    if (child->parent_ == this) child->onExit();
    child->release();
  }
  for (Component* component : components_) component->onExit();
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  const std::vector<Node*> children = children_;
  for (Node* child : children) child->retain();
  for (Node* child : children) {
    // Unlike the enter and exit walks, this does not check the parent, so a child detached midway
    // is still cleaned up.
    child->cleanup();
    child->release();
  }
}

void Node::pause() {
  scheduler_->pauseTarget(this);
  actionManager_->pauseTarget(this);
  eventDispatcher_->pauseEventListenersForTarget(this);
}

void Node::resume() {
  scheduler_->resumeTarget(this);
  actionManager_->resumeTarget(this);
  eventDispatcher_->resumeEventListenersForTarget(this);
}

// ---- scheduling

void Node::runScheduledUpdate(float dt) {
  if (components_.empty()) {
    update(dt);  // may destroy this node: nothing touches it afterwards
    return;
  }
  // Keeps the node alive if update drops its last outside reference, as the component loop still
  // needs it.
  retain();
  update(dt);
  // Copied after update, so components added there run in this same frame. One removed by an
  // earlier component has lost its owner and is skipped below.
  const std::vector<Component*> components = components_;
  for (Component* c : components) c->retain();
  for (Component* c : components) {
    if (c->getOwner() == this && c->isEnabled()) c->update(dt);
    c->release();
  }
  release();
}

void Node::scheduleUpdateWithPriority(int priority) {
  // The lambda holds this node without retaining it; the destructor's unscheduling ends that use.
  // Off stage it is registered paused, until onEnter resumes the node.
  scheduler_->scheduleUpdate(this, priority, !running_, [this](float dt) { runScheduledUpdate(dt); });
}

void Node::unscheduleUpdate() { scheduler_->unscheduleUpdate(this); }

bool Node::isUpdateScheduled() const { return scheduler_->isUpdateScheduled(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> fn, const std::string& key) { schedule(std::move(fn), 0, key); }

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
  scheduler_->schedule(std::move(fn), this, interval, Scheduler::REPEAT_FOREVER, 0, !running_, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  scheduler_->schedule(std::move(fn), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
  scheduler_->schedule(std::move(fn), this, 0, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler_->unscheduleAllForTarget(this); }

// ---- actions

Action* Node::runAction(Action* action) {
  assert(action && "runAction: action is null");
  if (!action) return nullptr;
  actionManager_->addAction(action, this, !running_);
  return action;
}

void Node::stopAction(Action* action) { actionManager_->removeAction(action); }

void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }

void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager_->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return actionManager_->getNumberOfRunningActionsInTarget(this); }

// ---- components

bool Node::addComponent(Component* component) {
  if (!component || component->getOwner()) return false;
  // Names must be unique within a node, except that any number of components may have an empty
  // name.
  if (!component->getName().empty() && getComponent(component->getName())) return false;
  component->retain();
  components_.push_back(component);
  component->setOwner(this);
  component->onAdd();
  if (running_) component->onEnter();
  // Checked last, so an update that the component scheduled in onAdd or onEnter keeps its own
  // priority.
  if (!isUpdateScheduled()) scheduleUpdate();
  return true;
}

bool Node::removeComponent(Component* component) {
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it == components_.end()) return false;
  // Taken out of the list before the callbacks, so they no longer find it by name. The owner is
  // still set during onExit and onRemove, and the release comes last because it may destroy the
  // component.
  components_.erase(it);
  if (running_) component->onExit();
  component->onRemove();
  component->setOwner(nullptr);
  component->release();
  return true;
}

// An unknown name becomes a null pointer, which is never in the list, so the result is false.
bool Node::removeComponent(const std::string& name) { return removeComponent(getComponent(name)); }

Component* Node::getComponent(const std::string& name) const {
  for (Component* c : components_) {
    if (c->getName() == name) return c;
  }
  return nullptr;
}

// ---- drawing

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // Returning here hides the whole subtree, as children are visited from this method alone.
  if (!visible_) return;
  const Mat4 transform = parentTransform * getNodeToParentTransform();
  if (renderer->isCapturing()) renderer->noteVisited(this);
  sortAllChildren();
  size_t i = 0;
  // Relies on the list being sorted by z: children at -1, 0 and 2 draw as -1, this node, 0, 2. The
  // index carries on into the second loop, and the size is read again at each step.
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
    children_[i]->visit(renderer, transform, parentFlags);
  }
  draw(renderer, transform, parentFlags);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, transform, parentFlags);
}

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

void Node::visit() {
  // The parent's world transform is passed because visit multiplies in this node's own; a root
  // starts from the identity.
  visit(Director::getInstance()->getRenderer(), parent_ ? parent_->getNodeToWorldTransform() : Mat4(), 0);
}

void Node::setGLProgram(GLProgram* program) {
  setGLProgramState(program ? GLProgramState::getOrCreateWithGLProgram(program) : nullptr);
}

GLProgram* Node::getGLProgram() const { return programState_ ? programState_->getGLProgram() : nullptr; }

void Node::setGLProgramState(GLProgramState* state) { assignRetained(programState_, state); }

// ---- utilities

namespace {
void gatherBoxes(const Node* node, const Mat4& parentToWorld, bool* any, Rect* out) {
  if (!node->isVisible()) return;
  const Mat4 toWorld = parentToWorld * node->getNodeToParentTransform();
  const Size& size = node->getContentSize();
  // One positive side is enough, so a 100 by 0 line counts. A node without size adds no box, but
  // its children are still examined.
  if (size.width > 0 || size.height > 0) {
    // The first box is taken as it is, because a union with the empty starting rectangle could
    // pull the origin into the result.
    const Rect box = toWorld.transformBounds(Rect(Vec2::ZERO, size));
    *out = *any ? out->unionWithRect(box) : box;
    *any = true;
  }
  for (const Node* child : node->getChildren()) gatherBoxes(child, toWorld, any, out);
}
}  // namespace

Rect getCascadeBoundingBox(const Node* node) {
  if (!node) return Rect::ZERO;
  // Ancestors contribute their transforms but not their visibility. For example, an unscaled 20 by
  // 20 root node at (10, 10) with a 10 by 10 child at (30, 0), both with zero anchors, gives
  // origin (10, 10) and size 40 by 20.
  const Mat4 parentToWorld = node->getParent() ? node->getParent()->getNodeToWorldTransform() : Mat4();
  bool any = false;
  Rect out;
  gatherBoxes(node, parentToWorld, &any, &out);
  return any ? out : Rect::ZERO;
}

}  // namespace engine
