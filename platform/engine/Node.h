#pragma once
// Scene-graph node: children ordered by local z then arrival, placement and transforms, appearance,
// life cycle (enter/exit), scheduling, actions and components.
//
// Ownership: a parent retains its children; `removeChild(child, cleanup)` releases. Cleanup stops the
// actions and scheduled callbacks of the node and its descendants; removal without cleanup keeps them
// (paused while the node is off the stage). Event listeners stay bound until they are removed for the
// node or the node is destroyed.
// Units: points; rotation in clockwise degrees; opacity 0..255. Main thread only.

#include "platform/engine/BlendFunc.h"
#include "platform/engine/Color.h"
#include "platform/engine/Mat4.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vec2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class Component;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class Renderer;
class Scene;
class Scheduler;
class Touch;

class Node : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  Node();
  static Node* create();
  virtual bool init();
  ~Node() override;

  // Structure. addChild retains; the child must have no parent.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  virtual void removeFromParentAndCleanup(bool cleanup);
  virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  // Children in draw order: local z, then arrival.
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  // Children are kept in order; subclasses may keep their own structures in step here.
  virtual void sortAllChildren() {}
  // The scene at the root of this node's tree, or null.
  Scene* getScene() const;

  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::string& getName() const { return name_; }
  void setName(const std::string& name) { name_ = name; }
  void* getUserData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }

  // Draw order among siblings; a change counts as a new arrival.
  virtual void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZOrder_; }
  // Order across the whole frame's render commands.
  virtual void setGlobalZOrder(float z) { globalZOrder_ = z; }
  float getGlobalZOrder() const { return globalZOrder_; }
  uint64_t getOrderOfArrival() const { return orderOfArrival_; }

  // Placement.
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  // Anchor as a fraction of the content size.
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchorPoint_; }
  const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints_; }
  // When set, the position places the node's bottom-left corner instead of its anchor.
  virtual void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
  virtual void setContentSize(const Size& size);
  virtual const Size& getContentSize() const { return contentSize_; }
  virtual void setScale(float scale);
  virtual void setScale(float scaleX, float scaleY);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  virtual float getScale() const { return scaleX_; }
  virtual float getScaleX() const { return scaleX_; }
  virtual float getScaleY() const { return scaleY_; }
  // Clockwise degrees.
  virtual void setRotation(float degrees);
  virtual float getRotation() const { return rotation_; }
  // The content rectangle in the parent's space (axis-aligned bounds of the transformed rectangle).
  virtual Rect getBoundingBox() const;

  // Appearance.
  virtual void setVisible(bool visible) { visible_ = visible; }
  virtual bool isVisible() const { return visible_; }
  virtual void setOpacity(uint8_t opacity);
  virtual uint8_t getOpacity() const { return opacity_; }
  uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  virtual void setColor(const Color3B& color);
  virtual const Color3B& getColor() const { return color_; }
  const Color3B& getDisplayedColor() const { return displayedColor_; }
  // With cascading on, this node passes its displayed value to its children: child displayed =
  // child own × this displayed / 255. Off by default.
  virtual void setCascadeOpacityEnabled(bool enabled);
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  virtual void setCascadeColorEnabled(bool enabled);
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual void updateDisplayedColor(const Color3B& parentColor);
  // Sprite-like nodes: whether colour is premultiplied by opacity.
  virtual void setOpacityModifyRGB(bool) {}
  virtual bool isOpacityModifyRGB() const { return false; }

  // Transforms. "World" is the space of the root (the running scene).
  virtual const Mat4& getNodeToParentTransform() const;
  // Overrides the computed transform until the next change of position, anchor, size, scale or rotation.
  virtual void setNodeToParentTransform(const Mat4& transform);
  const Mat4& getParentToNodeTransform() const;
  Mat4 getNodeToWorldTransform() const;
  Mat4 getWorldToNodeTransform() const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  // Relative to the anchor point in points.
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;

  // Life cycle. The base enters children first, so a child that schedules in its own onEnter (after
  // calling the base) is scheduled before its parent.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops actions and scheduled callbacks of this node and its descendants.
  virtual void cleanup();
  bool isRunning() const { return running_; }
  bool isTransitionFinished() const { return transitionFinished_; }
  // Called at the start of the base onEnter/onExit; may clear themselves.
  void setOnEnterCallback(std::function<void()> fn) { onEnterCallback_ = std::move(fn); }
  void setOnExitCallback(std::function<void()> fn) { onExitCallback_ = std::move(fn); }
  const std::function<void()>& getOnEnterCallback() const { return onEnterCallback_; }
  const std::function<void()>& getOnExitCallback() const { return onExitCallback_; }
  // Pauses/resumes this node's actions, scheduled callbacks and event listeners (not its children's).
  virtual void pause();
  virtual void resume();

  // Scheduling. The per-frame update calls update(dt), then each enabled component's update.
  void scheduleUpdate() { scheduleUpdateWithPriority(0); }
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  bool isUpdateScheduled() const;
  virtual void update(float dt);
  // Keyed callbacks with this node as target; paused while the node is off the stage.
  void schedule(std::function<void(float)> fn, const std::string& key);
  void schedule(std::function<void(float)> fn, float interval, const std::string& key);
  void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay, const std::string& key);
  void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  // The update and every keyed callback of this node.
  void unscheduleAllCallbacks();

  // Actions. runAction retains the action until it is done or stopped, and returns it.
  Action* runAction(Action* action);
  void stopAction(Action* action);
  void stopAllActions();
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // Components run from the owner's per-frame update. Adding one schedules the owner's update at 0 when
  // it has none; a later explicit priority replaces that.
  bool addComponent(Component* component);
  bool removeComponent(Component* component);
  bool removeComponent(const std::string& name);
  Component* getComponent(const std::string& name) const;
  const std::vector<Component*>& getComponents() const { return components_; }

  // Drawing (headless: recording only). visit: children with z < 0, this node, the rest.
  virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
  virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
  // Visits with the director's renderer and the parent's node-to-world transform (render textures).
  void visit();
  virtual void setGLProgram(GLProgram* program);
  GLProgram* getGLProgram() const;
  virtual void setGLProgramState(GLProgramState* state);
  GLProgramState* getGLProgramState() const { return programState_; }

  Scheduler* getScheduler() const { return scheduler_; }
  ActionManager* getActionManager() const { return actionManager_; }
  EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

 protected:
  // Subclass hook after the displayed colour or opacity changed.
  virtual void updateColor() {}
  void markTransformDirty() { transformDirty_ = inverseDirty_ = true; }

  Scheduler* scheduler_;
  ActionManager* actionManager_;
  EventDispatcher* eventDispatcher_;

 private:
  void insertChild(Node* child, int localZOrder);
  void detachChild(Node* child, size_t index, bool cleanup);
  void runScheduledUpdate(float dt);
  void setPlacementDirty();

  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  int localZOrder_ = 0;
  float globalZOrder_ = 0;
  uint64_t orderOfArrival_ = 0;
  int tag_ = INVALID_TAG;
  std::string name_;
  void* userData_ = nullptr;

  Vec2 position_;
  Vec2 anchorPoint_;
  Vec2 anchorPointInPoints_;
  Size contentSize_;
  float scaleX_ = 1;
  float scaleY_ = 1;
  float rotation_ = 0;
  bool ignoreAnchorPointForPosition_ = false;
  mutable Mat4 transform_;
  mutable Mat4 inverse_;
  mutable bool transformDirty_ = true;
  mutable bool inverseDirty_ = true;

  bool visible_ = true;
  uint8_t opacity_ = 255;
  uint8_t displayedOpacity_ = 255;
  Color3B color_;
  Color3B displayedColor_;
  bool cascadeOpacity_ = false;
  bool cascadeColor_ = false;

  bool running_ = false;
  bool transitionFinished_ = false;
  std::function<void()> onEnterCallback_;
  std::function<void()> onExitCallback_;
  std::vector<Component*> components_;
  GLProgramState* programState_ = nullptr;
};

// Union of the world-space bounding boxes of the node and its descendants, skipping invisible nodes
// (and everything under them). Zero when nothing visible has a size.
Rect getCascadeBoundingBox(const Node* node);

}  // namespace engine
