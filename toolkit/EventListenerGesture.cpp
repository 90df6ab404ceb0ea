/*
 * Turns the touch stream of one finger into either a swipe or a release. The four handlers
 * installed by init share two flags: touching keeps a second finger out until the first ends or is
 * cancelled, and swiped silences further movement and the release once a swipe has been reported.
 * A cancelled touch clears both flags and calls neither callback.
 */
#include "toolkit/EventListenerGesture.h"

#include "platform/engine/Touch.h"

#include <cmath>
#include <new>

EventListenerGesture* EventListenerGesture::create() {
  auto* listener = new (std::nothrow) EventListenerGesture();
  if (listener && listener->init()) {
    listener->autorelease();
    return listener;
  }
  delete listener;
  return nullptr;
}

bool EventListenerGesture::init() {
  if (!EventListenerTouchOneByOne::init()) return false;
  onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return began(touch); };
  onTouchMoved = [this](engine::Touch* touch, engine::Event*) { moved(touch); };
  onTouchEnded = [this](engine::Touch* touch, engine::Event*) { ended(touch); };
  onTouchCancelled = [this](engine::Touch*, engine::Event*) {
    touching = false;
    swiped = false;
  };
  return true;
}

void EventListenerGesture::setSwipeThreshouldDistance(float distance) {
  if (distance > 0) threshold = distance;
}

EventListenerGesture* EventListenerGesture::clone() {
  EventListenerGesture* copy = create();
  if (!copy) return nullptr;
  copy->onRelease = onRelease;
  copy->onSwipe = onSwipe;
  copy->threshold = threshold;
  return copy;
}

bool EventListenerGesture::began(engine::Touch* touch) {
  if (touching) return false;
  touching = true;
  startPoint = currentPoint = touch->getLocation();
  return true;
}

void EventListenerGesture::moved(engine::Touch* touch) {
  if (swiped) return;
  currentPoint = touch->getLocation();
  const float dx = currentPoint.x - startPoint.x;
  const float dy = currentPoint.y - startPoint.y;
  // Whole points only: 100.9 counts as 100.
  const float ax = std::trunc(std::fabs(dx));
  const float ay = std::trunc(std::fabs(dy));
  SwipeDirection direction;
  // A tie goes to the horizontal axis, and reaching the threshold is not enough: with 10, a move
  // of (-10.9, 4) counts as 10 and gives no swipe, while (-11, 4) gives Left.
  if (ax < ay) {
    if (!(threshold < ay)) return;
    direction = dy >= 0 ? Up : Down;
  } else {
    if (!(threshold < ax)) return;
    direction = dx >= 0 ? Right : Left;
  }
  // Set before the callback, so a swipe counts even when onSwipe is empty.
  swiped = true;
  if (onSwipe) onSwipe(direction);
}

void EventListenerGesture::ended(engine::Touch* touch) {
  if (!swiped && onRelease) onRelease(touch->getDelta());
  swiped = false;
  touching = false;
}
