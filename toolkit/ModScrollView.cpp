/*
 * Moves and scales one container node inside a fixed view rectangle. Touches feed dragging,
 * touchMoved, scrollDistance and touchLength; from these a drag moves the container directly, a
 * release may schedule inertia, and two fingers set the scale. When the movement is over,
 * relocateContainer can bring the container back inside its limits with a timed scroll. Drags,
 * inertia and timed scrolls report to the delegate through didScroll. Drawing is bracketed by two
 * commands that set and restore the scissor rectangle.
 */
#include "toolkit/ModScrollView.h"

#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/GLView.h"
#include "platform/engine/InstantActions.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Touch.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr const char* kDeaccelerateKey = "deaccelerateScrolling";
constexpr const char* kAnimatedScrollKey = "performedAnimatedScroll";
constexpr const char* kZoomKey = "zoomScale";

bool outside(float value, float low, float high) { return value < low || value > high; }

}  // namespace

ModScrollView* ModScrollView::create() {
  auto* view = new (std::nothrow) ModScrollView();
  if (view && view->init()) {
    view->autorelease();
    return view;
  }
  delete view;
  return nullptr;
}

ModScrollView* ModScrollView::create(const engine::Size& size, engine::Node* node) {
  auto* view = new (std::nothrow) ModScrollView();
  if (view && view->initWithViewSize(size, node)) {
    view->autorelease();
    return view;
  }
  delete view;
  return nullptr;
}

ModScrollView::~ModScrollView() {
  // Only the timed scroll and the touches carry references of the view's own; the container is
  // held as a child, so it is not released here.
  if (animatedScroll) animatedScroll->release();
  for (engine::Touch* touch : touches) touch->release();
}

bool ModScrollView::init() { return initWithViewSize(engine::Size(200, 200), nullptr); }

bool ModScrollView::initWithViewSize(const engine::Size& size, engine::Node* node) {
  if (!Layer::init()) return false;
  container = node;
  if (!container) {
    container = engine::Layer::create();
    container->setIgnoreAnchorPointForPosition(false);
    container->setAnchorPoint(engine::Vec2(0, 0));
  }
  setViewSize(size);
  setTouchEnabled(true);
  touches.reserve(MaxTouches);
  delegate = nullptr;
  bounceable = true;
  clippingToBounds = true;
  direction = Both;
  container->setPosition(engine::Vec2(0, 0));
  touchLength = 0;
  Layer::addChild(container, container->getLocalZOrder());
  // Equal limits pin the scale at 1, so a pinch changes nothing until setMinScale or setMaxScale
  // widens the range.
  minScale = maxScale = 1;
  return true;
}

void ModScrollView::setViewSize(const engine::Size& size) {
  viewSize = size;
  // Node's version is called by name because this class's setContentSize resizes the container,
  // not the view.
  Node::setContentSize(size);
}

void ModScrollView::setTouchEnabled(bool enabled) {
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  // The old listener goes first, so repeated calls never leave two listeners feeding the same
  // handlers.
  if (touchListener) {
    dispatcher->removeEventListener(touchListener);
    touchListener = nullptr;
  }
  if (enabled) {
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
  } else {
    // With no listener left, no end would arrive for fingers still down, so their state and
    // references are dropped here.
    dragging = false;
    touchMoved = false;
    dropTouches();
  }
}

void ModScrollView::setContainer(engine::Node* node) {
  if (!node) return;
  // The node may be the current container, which the clearing would free.
  node->retain();
  // Also nulls container and stops whatever was moving it, through forgetContainer.
  removeAllChildrenWithCleanup(true);
  container = node;
  container->setIgnoreAnchorPointForPosition(false);
  container->setAnchorPoint(engine::Vec2(0, 0));
  Layer::addChild(container, container->getLocalZOrder());
  node->release();
  setViewSize(viewSize);
}

void ModScrollView::setContentSize(const engine::Size& size) {
  if (!container) return;
  container->setContentSize(size);
  updateInset();
}

const engine::Size& ModScrollView::getContentSize() const {
  return container ? container->getContentSize() : engine::Size::ZERO;
}

void ModScrollView::addChild(engine::Node* child, int localZOrder) {
  if (!child) return;
  // While there is no container, for instance after removeAllChildrenWithCleanup, nodes join the
  // view itself.
  if (child == container || !container) {
    Layer::addChild(child, localZOrder);
  } else {
    container->addChild(child, localZOrder);
  }
}

void ModScrollView::removeChild(engine::Node* child, bool cleanup) {
  if (!child) return;
  if (child == container) {
    forgetContainer();
    Layer::removeChild(child, cleanup);
  } else if (!container) {
    Layer::removeChild(child, cleanup);
  } else {
    container->removeChild(child, cleanup);
  }
}

void ModScrollView::removeAllChildrenWithCleanup(bool cleanup) {
  engine::Node* old = container;
  forgetContainer();  // until setContainer gives a new one
  if (old) old->removeAllChildrenWithCleanup(cleanup);
  Layer::removeAllChildrenWithCleanup(cleanup);
}

void ModScrollView::forgetContainer() {
  if (!container) return;
  // Must run while container is still set, because stopTimedScroll needs it to stop the action.
  // Inertia is unscheduled too; otherwise it would go on pushing the next container.
  stopTimedScroll();
  unschedule(kDeaccelerateKey);
  container = nullptr;
}

// ---- offsets

engine::Vec2 ModScrollView::getContentOffset() const { return container ? container->getPosition() : engine::Vec2(); }

// The offset at which the container's left and bottom edges meet the view's. With anchor (0, 0) it
// is 0; an x anchor of 0.5 on a container 500 wide at scale 1 gives 250, because the position is
// then that of the middle.
engine::Vec2 ModScrollView::maxContainerOffset() const {
  if (!container) return engine::Vec2();
  const engine::Vec2 a = container->isIgnoreAnchorPointForPosition() ? engine::Vec2(0, 0) : container->getAnchorPoint();
  const engine::Size& c = container->getContentSize();
  return engine::Vec2(a.x * c.width * container->getScaleX(), a.y * c.height * container->getScaleY());
}

// The offset at which the right and top edges meet the view's: a view 200 wide over a container
// 500 wide, with anchor 0 and scale 1, gives 200 - 500 = -300. Content smaller than the view turns
// the order round: a width of 100 gives 100, above the maximum of 0.
engine::Vec2 ModScrollView::minContainerOffset() const {
  if (!container) return engine::Vec2();
  const engine::Vec2 a = container->isIgnoreAnchorPointForPosition() ? engine::Vec2(0, 0) : container->getAnchorPoint();
  const engine::Size& c = container->getContentSize();
  return engine::Vec2(viewSize.width - (1 - a.x) * c.width * container->getScaleX(),
                      viewSize.height - (1 - a.y) * c.height * container->getScaleY());
}

void ModScrollView::updateInset() {
  const engine::Vec2 high = maxContainerOffset();
  const engine::Vec2 low = minContainerOffset();
  // The reach of inertia when bounceable: limits of -300 and 0 in a view 200 wide become -340 and
  // 40.
  maxInset = engine::Vec2(high.x + viewSize.width * InsetRatio, high.y + viewSize.height * InsetRatio);
  minInset = engine::Vec2(low.x - viewSize.width * InsetRatio, low.y - viewSize.height * InsetRatio);
}

void ModScrollView::didScroll() {
  if (delegate) delegate->scrollViewDidScroll(this);
}

void ModScrollView::setContentOffset(const engine::Vec2& offset, bool animated) {
  if (!container) return;
  if (animated) {
    // The timed path returns before the clamping below, so an animated target outside the limits
    // is used as given.
    setContentOffsetInDuration(offset, AnimationSeconds);
    return;
  }
  engine::Vec2 to = offset;
  if (!bounceable) {
    const engine::Vec2 low = minContainerOffset();
    const engine::Vec2 high = maxContainerOffset();
    to.x = std::max(low.x, std::min(high.x, to.x));
    to.y = std::max(low.y, std::min(high.y, to.y));
  }
  container->setPosition(to);
  didScroll();
}

// An action moves the container and a scheduled callback reports the movement, since the action
// does not tell the delegate. The sequence ends in stoppedAnimatedScroll, which removes the
// callback and reports once more. animatedScroll is both the handle for stopping the action and
// the sign that a timed scroll is running, so it is retained here and nulled at every release
// while the view lives.
void ModScrollView::setContentOffsetInDuration(const engine::Vec2& offset, float seconds) {
  if (!container) return;
  if (animatedScroll) stopAnimatedContentOffset();
  auto* move = engine::Sequence::create(engine::MoveTo::create(seconds, offset),
                                        engine::CallFunc::create([this] { stoppedAnimatedScroll(); }));
  animatedScroll = move;
  animatedScroll->retain();
  container->runAction(move);
  schedule([this](float dt) { performedAnimatedScroll(dt); }, kAnimatedScrollKey);
}

void ModScrollView::stopAnimatedContentOffset() {
  stopTimedScroll();
  didScroll();
}

void ModScrollView::stopTimedScroll() {
  if (animatedScroll) {
    if (container) container->stopAction(animatedScroll);
    animatedScroll->release();
    animatedScroll = nullptr;
  }
  unschedule(kAnimatedScrollKey);
}

void ModScrollView::performedAnimatedScroll(float /*dt*/) {
  // A finger on the view ends these per-frame reports, not the movement; the final position is
  // still reported when the action finishes or is stopped.
  if (dragging) {
    unschedule(kAnimatedScrollKey);
    return;
  }
  didScroll();
}

void ModScrollView::stoppedAnimatedScroll() {
  unschedule(kAnimatedScrollKey);
  if (animatedScroll) {
    animatedScroll->release();
    animatedScroll = nullptr;
  }
  didScroll();
}

void ModScrollView::relocateContainer(bool animated) {
  if (!container) return;
  const engine::Vec2 old = container->getPosition();
  const engine::Vec2 low = minContainerOffset();
  const engine::Vec2 high = maxContainerOffset();
  engine::Vec2 to = old;
  // The two axes clamp in opposite order, which matters only when the content is smaller than the
  // view and low exceeds high. With content of 100 in a view of 200, low is 100 and high is 0: x
  // ends at high, 0, against the left edge, and y ends at low, 100, against the top.
  if (direction == Horizontal || direction == Both) to.x = std::min(std::max(to.x, low.x), high.x);
  if (direction == Vertical || direction == Both) to.y = std::max(std::min(to.y, high.y), low.y);
  if (to.x != old.x || to.y != old.y) setContentOffset(to, animated);
}

// One tick of inertia: move by scrollDistance, slow it down, and stop when it is slow or blocked
// by a limit. A finger that starts a drag, or the loss of the container, ends it at the next tick.
void ModScrollView::deaccelerateScrolling(float /*dt*/) {
  if (dragging || !container) {
    unschedule(kDeaccelerateKey);
    return;
  }
  const engine::Vec2 moved = container->getPosition() + scrollDistance;
  container->setPosition(moved);
  const float x = moved.x;
  const float y = moved.y;
  const engine::Vec2 high = bounceable ? maxInset : maxContainerOffset();
  const engine::Vec2 low = bounceable ? minInset : minContainerOffset();
  scrollDistance = engine::Vec2(scrollDistance.x * Deceleration, scrollDistance.y * Deceleration);
  // Repeats the move through setContentOffset, which clamps it when the view is not bounceable and
  // tells the delegate.
  setContentOffset(engine::Vec2(x, y), false);
  const bool atX = x >= high.x || x <= low.x;
  const bool atY = y >= high.y || y <= low.y;
  // An axis that has reached its limit stops alone; with direction Both the other may coast on.
  if (atX) scrollDistance.x = 0;
  if (atY) scrollDistance.y = 0;
  // Both axes must be slow. A speed of 20 points per frame that meets no limit falls to about 0.97
  // after 59 ticks and ends there.
  const bool slow = std::fabs(scrollDistance.x) <= StopSpeed && std::fabs(scrollDistance.y) <= StopSpeed;
  const bool blocked =
      (direction == Horizontal && atX) || (direction == Vertical && atY) || (direction == Both && atX && atY);
  if (slow || blocked) {
    unschedule(kDeaccelerateKey);
    // Inertia may have carried the container into the rubber band, so it is brought back to the
    // plain limits.
    relocateContainer(true);
  }
}

// ---- zoom

float ModScrollView::getZoomScale() const { return container ? container->getScale() : 1; }

// Scales about a fixed point: the middle of the view, or the pinch's midpoint while touchLength is
// set. The point is remembered in container coordinates, and after scaling the container is
// shifted by as much as the point moved. For an unscaled view of 200 x 200 with the container at
// (0, 0) and anchor (0, 0), going from 1 to 2 sends (100, 100) to (200, 200), so the offset
// becomes (-100, -100).
void ModScrollView::setZoomScale(float scale) {
  if (!container || container->getScale() == scale) return;
  const engine::Vec2 centreInView =
      touchLength == 0 ? engine::Vec2(viewSize.width / 2, viewSize.height / 2) : touchPoint;
  const engine::Vec2 centre = convertToWorldSpace(centreInView);
  const engine::Vec2 inContainer = container->convertToNodeSpace(centre);
  container->setScale(std::max(minScale, std::min(maxScale, scale)));
  const engine::Vec2 after = container->convertToWorldSpace(inContainer);
  // The delegate hears of the zoom before the offset is corrected, and of a scroll afterwards.
  if (delegate) delegate->scrollViewDidZoom(this);
  setContentOffset(container->getPosition() + (centre - after), false);
}

void ModScrollView::setZoomScale(float scale, bool animated) {
  if (animated) {
    setZoomScaleInDuration(scale, AnimationSeconds);
  } else {
    setZoomScale(scale);
  }
}

void ModScrollView::setZoomScaleInDuration(float scale, float seconds) {
  if (seconds <= 0) {
    setZoomScale(scale);
    return;
  }
  const float current = getZoomScale();
  // The tween runs on the view itself, because its steps arrive in updateTweenAction, which
  // applies each one through setZoomScale and so keeps the scale limits.
  if (scale != current) runAction(engine::ActionTween::create(seconds, kZoomKey, current, scale));
}

void ModScrollView::updateTweenAction(float value, const std::string& /*key*/) { setZoomScale(value); }

// ---- geometry

engine::Rect ModScrollView::getViewRect() const {
  engine::Vec2 origin = convertToWorldSpace(engine::Vec2(0, 0));
  float scaleX = getScaleX();
  float scaleY = getScaleY();
  for (const engine::Node* p = getParent(); p; p = p->getParent()) {
    scaleX *= p->getScaleX();
    scaleY *= p->getScaleY();
  }
  // Under a negative scale the local origin lands on the right or top edge, so it is moved to the
  // other side and the size made positive. A view 200 wide with scale -1 and its origin at 300
  // becomes 100 to 300.
  if (scaleX < 0) {
    origin.x += viewSize.width * scaleX;
    scaleX = -scaleX;
  }
  if (scaleY < 0) {
    origin.y += viewSize.height * scaleY;
    scaleY = -scaleY;
  }
  return engine::Rect(origin.x, origin.y, viewSize.width * scaleX, viewSize.height * scaleY);
}

bool ModScrollView::isNodeVisible(const engine::Node* node) const {
  if (!node) return false;
  const engine::Vec2 offset = getContentOffset();
  const float zoom = getZoomScale();
  // The view rectangle in the container's coordinates, where its direct children have their
  // bounding boxes. With the container anchored at (0, 0), an offset of -100 at zoom 2 in a view
  // 200 wide shows 50 to 150.
  const engine::Rect visible(-offset.x / zoom, -offset.y / zoom, viewSize.width / zoom, viewSize.height / zoom);
  return visible.intersectsRect(node->getBoundingBox());
}

bool ModScrollView::hasVisibleParents() const {
  // A node's visible flag says nothing of its ancestors, so onTouchBegan needs this walk to refuse
  // touches under a hidden parent.
  for (const engine::Node* p = getParent(); p; p = p->getParent()) {
    if (!p->isVisible()) return false;
  }
  return true;
}

void ModScrollView::pause(engine::Node* /*sender*/) {
  if (!container) return;
  container->pause();
  // Reaches the container's direct children only; deeper nodes are not visited.
  for (engine::Node* child : container->getChildren()) child->pause();
}

void ModScrollView::resume(engine::Node* /*sender*/) {
  if (!container) return;
  for (engine::Node* child : container->getChildren()) child->resume();
  container->resume();
}

// ---- touches

bool ModScrollView::isTouchHeld(const engine::Touch* touch) const {
  return std::find(touches.begin(), touches.end(), touch) != touches.end();
}

bool ModScrollView::dropTouch(engine::Touch* touch) {
  const auto held = std::find(touches.begin(), touches.end(), touch);
  if (held == touches.end()) return false;
  touches.erase(held);
  // Pairs with the single retain in onTouchBegan, which skips touches already held. The pointer
  // leaves the list first, so the list never holds a touch that has been released.
  touch->release();
  return true;
}

void ModScrollView::dropTouches() {
  for (engine::Touch* touch : touches) touch->release();
  touches.clear();
}

void ModScrollView::lastTouchGone() {
  dragging = false;
  touchMoved = false;
  // Inertia ends with its own relocateContainer call and a timed scroll already has a target, so
  // the spring-back starts only when neither is running.
  if (bounceable && !animatedScroll && !isScheduled(kDeaccelerateKey)) relocateContainer(true);
}

bool ModScrollView::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
  if (!isVisible() || !hasVisibleParents()) return false;
  // Once a drag has passed its start threshold, touchMoved keeps further fingers out, so a drag
  // cannot turn into a pinch.
  if (touches.size() > 2 || touchMoved || !getViewRect().containsPoint(touch->getLocation())) return false;
  if (!isTouchHeld(touch)) {
    touch->retain();
    touches.push_back(touch);
  }
  // The first finger begins a possible drag. Clearing scrollDistance discards the speed of running
  // inertia, and dragging makes its next tick unschedule it. A touchLength of 0 returns the zoom
  // centre to the middle of the view.
  if (touches.size() == 1) {
    touchPoint = convertTouchToNodeSpace(touch);
    touchMoved = false;
    dragging = true;
    scrollDistance = engine::Vec2(0, 0);
    touchLength = 0;
  } else if (touches.size() == 2) {
    const engine::Vec2 a = convertTouchToNodeSpace(touches[0]);
    const engine::Vec2 b = convertTouchToNodeSpace(touches[1]);
    // The midpoint when the second finger lands stays the zoom centre during the pinch, and the
    // distance between the fingers becomes the base for the scale. Clearing dragging keeps the
    // pinch from also scrolling.
    touchPoint = engine::Vec2((a.x + b.x) / 2, (a.y + b.y) / 2);
    touchLength =
        container
            ? container->convertTouchToNodeSpace(touches[0]).distance(container->convertTouchToNodeSpace(touches[1]))
            : 0;
    dragging = false;
  }
  return true;
}

void ModScrollView::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
  if (!isVisible() || !isTouchHeld(touch) || !container) return;
  if (touches.size() == 1 && dragging) {
    const engine::Vec2 newPoint = convertTouchToNodeSpace(touch);
    engine::Vec2 step = newPoint - touchPoint;
    const engine::Vec2 position = container->getPosition();
    const engine::Vec2 low = minContainerOffset();
    const engine::Vec2 high = maxContainerOffset();
    const bool outX = outside(position.x, low.x, high.x);
    const bool outY = outside(position.y, low.y, high.y);
    float travel = 0;
    // travel is taken before damping, so the start threshold measures the finger's real movement.
    // Beyond a limit the container follows at 0.35 of the finger: 20 points move it by 7.
    if (direction == Vertical) {
      travel = step.y;
      if (outY) step.y *= BounceDamping;
    } else if (direction == Horizontal) {
      travel = step.x;
      if (outX) step.x *= BounceDamping;
    } else {
      travel = std::sqrt(step.x * step.x + step.y * step.y);
      if (outX) step.x *= BounceDamping;
      if (outY) step.y *= BounceDamping;
    }
    if (!touchMoved) {
      const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
      const float factor = view ? (view->getScaleX() + view->getScaleY()) / 2 : 1;
      // Converts points to inches, so a drag starts after the same physical distance on different
      // screens. At 320 DPI and a view scale of 2, 6 points give 0.0375 and wait, while 8 give
      // 0.05 and pass 0.04375. Returning without updating touchPoint lets slow movement add up.
      if (std::fabs(travel * factor / static_cast<float>(engine::Device::getDPI())) < MoveInch) return;
      step = engine::Vec2(0, 0);  // the first step past the threshold is dropped
      // The finger takes over from a spring-back or another timed scroll.
      if (animatedScroll) stopAnimatedContentOffset();
    }
    touchPoint = newPoint;
    touchMoved = true;
    if (direction == Vertical) step.x = 0;
    if (direction == Horizontal) step.y = 0;
    // The last step is kept as the starting speed of the inertia; the axis that direction excludes
    // has been zeroed by now.
    scrollDistance = step;
    setContentOffset(position + step, false);
  } else if (touches.size() == 2 && !dragging && touchLength != 0) {
    const float length =
        container->convertTouchToNodeSpace(touches[0]).distance(container->convertTouchToNodeSpace(touches[1]));
    // Distances in container space shrink as the container grows, so multiplying by the current
    // scale cancels its effect. Fingers 100 apart at scale 1 that spread to 150 give 1.5; at 200
    // apart they measure 133.3 in the container, and 1.5 * 133.3 / 100 gives 2, within the scale
    // limits. The check above keeps touchLength from dividing by zero.
    setZoomScale(getZoomScale() * length / touchLength);
  }
}

void ModScrollView::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
  // Only the inertia waits for the view to be shown: the touch itself always goes.
  const bool fling = isVisible() && touches.size() == 1 && touchMoved && isTouchHeld(touch);
  // Scheduled before the touch is dropped, because lastTouchGone looks for this key to decide
  // against an immediate spring-back. It also clears dragging, which would otherwise end the
  // inertia on its first tick.
  if (fling) schedule([this](float dt) { deaccelerateScrolling(dt); }, kDeaccelerateKey);
  if (dropTouch(touch) && touches.empty()) lastTouchGone();
}

void ModScrollView::onTouchCancelled(engine::Touch* touch, engine::Event* /*event*/) {
  if (dropTouch(touch) && touches.empty()) lastTouchGone();
}

void ModScrollView::onExit() {
  Layer::onExit();
  // A touch whose end is not delivered after leaving would stay retained and be counted when the
  // next finger arrives.
  dropTouches();
  dragging = false;
  touchMoved = false;
}

// ---- clipping

void ModScrollView::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) {
  if (!isVisible()) return;
  const engine::Mat4 transform = parentTransform * getNodeToParentTransform();
  // The scissor change is queued as a command rather than made here, so that it happens when the
  // renderer reaches it, before the children's drawing. The commands are members because they must
  // outlive this call.
  beforeDrawCommand.init(getGlobalZOrder());
  beforeDrawCommand.func = [this] { onBeforeDraw(); };
  renderer->addCommand(&beforeDrawCommand);
  sortAllChildren();
  const auto& children = getChildren();
  size_t i = 0;
  // Children with a negative local z are drawn behind the view's own content and the rest in
  // front, which relies on the sort above.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    children[i]->visit(renderer, transform, parentFlags);
  draw(renderer, transform, parentFlags);
  for (; i < children.size(); ++i) children[i]->visit(renderer, transform, parentFlags);
  afterDrawCommand.init(getGlobalZOrder());
  afterDrawCommand.func = [this] { onAfterDraw(); };
  renderer->addCommand(&afterDrawCommand);
}

void ModScrollView::onBeforeDraw() {
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  if (!clippingToBounds || !view || view->isVR()) return;
  scissorRestored = false;
  const engine::Rect frame = getViewRect();
  if (view->isScissorEnabled()) {
    // Scissoring already on means that an outer view clips too. Its rectangle is saved for
    // onAfterDraw and narrowed to the overlap: a frame of 0 to 200 inside a clip of 150 to 400
    // leaves 150 to 200.
    scissorRestored = true;
    parentScissorRect = view->getScissorRect();
    if (frame.intersectsRect(parentScissorRect)) {
      const float x = std::max(frame.getMinX(), parentScissorRect.getMinX());
      const float y = std::max(frame.getMinY(), parentScissorRect.getMinY());
      const float xx = std::min(frame.getMaxX(), parentScissorRect.getMaxX());
      const float yy = std::min(frame.getMaxY(), parentScissorRect.getMaxY());
      view->setScissorInPoints(x, y, xx - x, yy - y);
    }
  } else {
    view->setScissorEnabled(true);
    view->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
  }
}

void ModScrollView::onAfterDraw() {
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  // The same conditions as in onBeforeDraw, so that nothing is restored or switched off when no
  // clipping was set up.
  if (!clippingToBounds || !view || view->isVR()) return;
  if (scissorRestored) {
    view->setScissorInPoints(parentScissorRect.origin.x, parentScissorRect.origin.y, parentScissorRect.size.width,
                             parentScissorRect.size.height);
  } else {
    view->setScissorEnabled(false);
  }
}
