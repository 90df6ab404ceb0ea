#pragma once
// A clipped viewport onto a larger container node: one finger drags, a release flings with inertia,
// pulling past the edges gives a rubber band that springs back, and two fingers zoom. A subclass fills
// the container and hears of changes through ModScrollViewDelegate. Main thread only.

#include "platform/engine/EventListener.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RenderCommand.h"

#include <string>
#include <vector>

class ModScrollView;

class ModScrollViewDelegate {
 public:
  virtual ~ModScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ModScrollView* /*view*/) {}
  virtual void scrollViewDidZoom(ModScrollView* /*view*/) {}
};

class ModScrollView : public engine::Layer, public engine::ActionTweenDelegate {
 public:
  enum Direction : int { Horizontal = 0, Vertical = 1, Both = 2 };

  static constexpr float BounceDamping = 0.35f;     // finger travel applied beyond the limits
  static constexpr float Deceleration = 0.95f;      // inertia speed kept per frame
  static constexpr float StopSpeed = 1.0f;          // points per frame
  static constexpr float InsetRatio = 0.2f;         // rubber band reach, of the view size
  static constexpr float MoveInch = 7.0f / 160.0f;  // drag start threshold
  static constexpr float AnimationSeconds = 0.15f;
  static constexpr int MaxTouches = 15;

  static ModScrollView* create();
  static ModScrollView* create(const engine::Size& size, engine::Node* container);
  ModScrollView() = default;
  ~ModScrollView() override;

  // A 200 x 200 view with a new container.
  bool init() override;
  // Null container: a new empty layer anchored at (0, 0).
  bool initWithViewSize(const engine::Size& size, engine::Node* container);

  void setViewSize(const engine::Size& size);
  const engine::Size& getViewSize() const { return viewSize; }
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchListener != nullptr; }
  void setContainer(engine::Node* node);
  engine::Node* getContainer() const { return container; }

  // The container's content size (and the rubber band limits).
  void setContentSize(const engine::Size& size) override;
  const engine::Size& getContentSize() const override;

  // The container itself joins the view; every other node joins the container.
  using engine::Layer::addChild;
  void addChild(engine::Node* child, int localZOrder) override;
  void removeChild(engine::Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void removeAllChildren() override { removeAllChildrenWithCleanup(true); }

  engine::Vec2 getContentOffset() const;
  void setContentOffset(const engine::Vec2& offset, bool animated = false);
  void setContentOffsetInDuration(const engine::Vec2& offset, float seconds);
  void stopAnimatedContentOffset();
  engine::Vec2 minContainerOffset() const;
  engine::Vec2 maxContainerOffset() const;

  float getZoomScale() const;
  void setZoomScale(float scale);
  void setZoomScale(float scale, bool animated);
  void setZoomScaleInDuration(float scale, float seconds);
  // The tween target: applies setZoomScale(value) whatever the key.
  void updateTweenAction(float value, const std::string& key) override;

  // The view's rectangle in the scene.
  engine::Rect getViewRect() const;
  bool isNodeVisible(const engine::Node* node) const;
  bool hasVisibleParents() const;
  void pause(engine::Node* sender);
  void resume(engine::Node* sender);

  void setDirection(Direction value) { direction = value; }
  Direction getDirection() const { return direction; }
  void setDelegate(ModScrollViewDelegate* value) { delegate = value; }
  void setBounceable(bool value) { bounceable = value; }
  bool isBounceable() const { return bounceable; }
  void setClippingToBounds(bool value) { clippingToBounds = value; }
  void setMinScale(float value) { minScale = value; }
  void setMaxScale(float value) { maxScale = value; }
  bool isDragging() const { return dragging; }
  bool isTouchMoved() const { return touchMoved; }
  const engine::Vec2& getScrollDistance() const { return scrollDistance; }
  size_t getTouchCount() const { return touches.size(); }

  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

  void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;
  // Leaving the stage drops the touches held.
  void onExit() override;

 private:
  void updateInset();
  void relocateContainer(bool animated);
  void deaccelerateScrolling(float dt);
  void performedAnimatedScroll(float dt);
  void stoppedAnimatedScroll();
  void didScroll();
  void onBeforeDraw();
  void onAfterDraw();
  bool isTouchHeld(const engine::Touch* touch) const;
  // Drops one held touch (false when it is not held) or all of them.
  bool dropTouch(engine::Touch* touch);
  void dropTouches();
  // After the last finger: dragging ends, and without inertia a rubber band pulled out springs back.
  void lastTouchGone();
  // Stops the timed scroll without reporting it.
  void stopTimedScroll();
  // The container leaves the view: nothing may move it any more.
  void forgetContainer();

  ModScrollViewDelegate* delegate = nullptr;
  Direction direction = Both;
  bool dragging = false;
  engine::Node* container = nullptr;  // a child of the view
  bool touchMoved = false;
  engine::Vec2 maxInset;
  engine::Vec2 minInset;
  bool bounceable = true;
  bool clippingToBounds = true;
  engine::Vec2 scrollDistance;
  engine::Vec2 touchPoint;
  float touchLength = 0;
  std::vector<engine::Touch*> touches;  // held in arrival order, retained
  engine::Size viewSize;
  float minScale = 1;
  float maxScale = 1;
  engine::Rect parentScissorRect;
  bool scissorRestored = false;
  engine::EventListenerTouchOneByOne* touchListener = nullptr;
  engine::CustomCommand beforeDrawCommand;
  engine::CustomCommand afterDrawCommand;
  engine::Action* animatedScroll = nullptr;  // retained
};
