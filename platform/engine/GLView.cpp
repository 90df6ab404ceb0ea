/*
 * Maps between frame pixels and design points and turns host input into events for the Director's
 * dispatcher. Frame size, design size and policy together determine the scales, which are
 * recomputed when the frame or design setters accept a change. Pixel touches pass through
 * frameToDesign and then join the design-point entry points in dispatchTouches, which owns the
 * table of touches that are down.
 */
#include "platform/engine/GLView.h"

#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/Touch.h"

#include <algorithm>

namespace engine {

namespace {
// One set of attributes for the whole process, created on first use and shared by all views.
GLContextAttrs& contextAttrs() {
  static GLContextAttrs attrs;
  return attrs;
}
constexpr Size kReferenceFrame{1080, 1920};
}  // namespace

GLView* GLView::create(const std::string& viewName) { return createWithFrameSize(viewName, kReferenceFrame); }

GLView* GLView::createWithFrameSize(const std::string& viewName, const Size& frameSize) {
  return createAutoreleased<GLView>(viewName, frameSize);
}

bool GLView::init(const std::string& viewName, const Size& frameSize) {
  if (frameSize.width <= 0 || frameSize.height <= 0) return false;
  viewName_ = viewName;
  frameSize_ = frameSize;
  return true;
}

GLView::~GLView() {
  // Touches still down are released without a cancel event.
  for (auto& [id, touch] : touches_) touch->release();
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }

GLContextAttrs GLView::getGLContextAttrs() { return contextAttrs(); }

void GLView::setFrameSize(float width, float height) {
  // A non-positive size is ignored and the old one stays, which keeps zero out of the divisions
  // that use the frame.
  if (width <= 0 || height <= 0) return;
  frameSize_ = {width, height};
  updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (width <= 0 || height <= 0) return;
  designSize_ = {width, height};
  policy_ = policy;
  updateScale();
}

// With a 1080 × 1920 frame and a 540 × 800 design, sx is 2 and sy is 2.4. Fixed width and show-all
// then use 2 on both axes, fixed height and no-border use 2.4, and exact fit stretches each axis
// by its own factor.
void GLView::updateScale() {
  if (designSize_.width <= 0 || designSize_.height <= 0) {
    // Without a design size, points and pixels are the same.
    scaleX_ = scaleY_ = 1;
    return;
  }
  const float sx = frameSize_.width / designSize_.width;
  const float sy = frameSize_.height / designSize_.height;
  switch (policy_) {
    case ResolutionPolicy::FIXED_WIDTH:
      scaleX_ = scaleY_ = sx;
      break;
    case ResolutionPolicy::FIXED_HEIGHT:
      scaleX_ = scaleY_ = sy;
      break;
    case ResolutionPolicy::SHOW_ALL:
      scaleX_ = scaleY_ = std::min(sx, sy);
      break;
    case ResolutionPolicy::NO_BORDER:
      scaleX_ = scaleY_ = std::max(sx, sy);
      break;
    case ResolutionPolicy::EXACT_FIT:
    case ResolutionPolicy::UNKNOWN:
      scaleX_ = sx;
      scaleY_ = sy;
      break;
  }
}

// For a 1080 × 1920 frame and a 540 × 800 design, fixed width gives 540 × 960, while fixed height
// and no-border give 450 × 800. The remaining policies show exactly the design size.
Size GLView::getVisibleSize() const {
  if (designSize_.width <= 0 || designSize_.height <= 0) return frameSize_;
  switch (policy_) {
    case ResolutionPolicy::FIXED_WIDTH:
      return {designSize_.width, frameSize_.height * designSize_.width / frameSize_.width};
    case ResolutionPolicy::FIXED_HEIGHT:
      return {frameSize_.width * designSize_.height / frameSize_.height, designSize_.height};
    case ResolutionPolicy::NO_BORDER:
      return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
    default:
      return designSize_;
  }
}

void GLView::setSafeAreaInsets(float leftPx, float topPx, float rightPx, float bottomPx) {
  // Insets stay in pixels and are scaled when read, so they may be set before or after the design
  // resolution.
  insetLeft_ = std::max(0.f, leftPx);
  insetTop_ = std::max(0.f, topPx);
  insetRight_ = std::max(0.f, rightPx);
  insetBottom_ = std::max(0.f, bottomPx);
}

Rect GLView::getSafeAreaRect() const {
  const Size visible = getVisibleSize();
  const float left = insetLeft_ / scaleX_, right = insetRight_ / scaleX_;
  const float top = insetTop_ / scaleY_, bottom = insetBottom_ / scaleY_;
  // The origin is at the bottom left, so the bottom inset becomes y. At scale 2 with 540 × 960
  // visible, insets of 96 px at the top and 48 px at the bottom give y 24 and height 888.
  return {left, bottom, std::max(0.f, visible.width - left - right), std::max(0.f, visible.height - top - bottom)};
}

void GLView::setScissorInPoints(float x, float y, float w, float h) { scissorRect_ = {x, y, w, h}; }

// Flips y, since frame pixels count down from the top: at scale 2 in a 1920 px high frame, (200,
// 1820) becomes (100, 50).
Vec2 GLView::frameToDesign(float x, float y) const { return {x / scaleX_, (frameSize_.height - y) / scaleY_}; }

// Sends one event for the whole batch, with the touches that pass the checks below. An id must
// begin before it can move, end or cancel, and a batch with no accepted touch sends nothing.
void GLView::dispatchTouches(EventTouch::EventCode code, const std::vector<std::pair<int, Vec2>>& points) {
  std::vector<Touch*> touches;
  std::vector<Touch*> finished;
  for (const auto& [id, location] : points) {
    auto found = touches_.find(id);
    if (code == EventTouch::EventCode::BEGAN) {
      if (found != touches_.end()) continue;  // already down
      auto* touch = new Touch();
      touch->setTouchInfo(id, location);
      // The table takes over the creation reference and holds it until the touch ends or is
      // cancelled.
      touches_[id] = touch;
      touches.push_back(touch);
      continue;
    }
    if (found == touches_.end()) continue;  // never went down
    Touch* touch = found->second;
    // A cancelled touch keeps its last known position, so the location given with a cancel is
    // ignored.
    if (code != EventTouch::EventCode::CANCELLED) touch->moveTo(location);
    touches.push_back(touch);
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
      // Removed before the event goes out, so listeners no longer see the id as active, and a
      // repeat of it in the same batch is skipped.
      touches_.erase(found);
      finished.push_back(touch);
    }
  }
  if (!touches.empty()) {
    EventTouch event(code, touches);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
  }
  // Released only after dispatch, because the event still points at these touches.
  for (Touch* touch : finished) touch->release();
}

void GLView::touchBegan(int id, const Vec2& location) {
  dispatchTouches(EventTouch::EventCode::BEGAN, {{id, location}});
}
void GLView::touchMoved(int id, const Vec2& location) {
  dispatchTouches(EventTouch::EventCode::MOVED, {{id, location}});
}
void GLView::touchEnded(int id, const Vec2& location) {
  dispatchTouches(EventTouch::EventCode::ENDED, {{id, location}});
}

void GLView::touchCancelled(int id) {
  auto found = touches_.find(id);
  if (found == touches_.end()) return;
  // The stored location merely completes the pair; dispatchTouches does not use it for a cancel.
  dispatchTouches(EventTouch::EventCode::CANCELLED, {{id, found->second->getLocation()}});
}

namespace {
// Each array must hold at least count entries. A count of zero or less gives an empty list, and so
// no event.
std::vector<std::pair<int, Vec2>> framePoints(const GLView& view, int count, const int ids[], const float xs[],
                                              const float ys[]) {
  std::vector<std::pair<int, Vec2>> out;
  for (int i = 0; i < count; ++i) out.emplace_back(ids[i], view.frameToDesign(xs[i], ys[i]));
  return out;
}
}  // namespace

void GLView::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
  dispatchTouches(EventTouch::EventCode::BEGAN, framePoints(*this, count, ids, xs, ys));
}
void GLView::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
  dispatchTouches(EventTouch::EventCode::MOVED, framePoints(*this, count, ids, xs, ys));
}
void GLView::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
  dispatchTouches(EventTouch::EventCode::ENDED, framePoints(*this, count, ids, xs, ys));
}
void GLView::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
  dispatchTouches(EventTouch::EventCode::CANCELLED, framePoints(*this, count, ids, xs, ys));
}

void GLView::keyPressed(KeyCode key) {
  // The event lives on the stack and is gone when this call returns, so a listener must not keep
  // its address.
  EventKeyboard event(key, true);
  Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::keyReleased(KeyCode key) {
  EventKeyboard event(key, false);
  Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

// Ids come out in ascending order, because the table is a std::map.
std::vector<int> GLView::getActiveTouchIds() const {
  std::vector<int> ids;
  for (const auto& [id, touch] : touches_) ids.push_back(id);
  return ids;
}

}  // namespace engine
