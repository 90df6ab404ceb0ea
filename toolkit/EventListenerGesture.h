#pragma once
// A one-finger touch listener that reports one swipe per touch, in one of four directions, as soon as
// the finger has moved further than the threshold along the dominant axis. Does not swallow touches.

#include "platform/engine/EventListener.h"
#include "platform/engine/Vec2.h"

#include <functional>

class EventListenerGesture : public engine::EventListenerTouchOneByOne {
 public:
  // The engine's y axis points up.
  enum SwipeDirection : int { Up = 1, Down = 2, Left = 3, Right = 4 };

  // Null when initialisation fails.
  static EventListenerGesture* create();
  // The one-by-one listener's set-up, then the four touch handlers.
  bool init() override;
  // Ignores zero and negative distances (points).
  void setSwipeThreshouldDistance(float distance);
  float getSwipeThreshouldDistance() const { return threshold; }
  // A new listener with copies of both callbacks and the threshold.
  EventListenerGesture* clone() override;

  // The touch's last movement, when it ends without a swipe.
  std::function<void(const engine::Vec2&)> onRelease;
  // At most once per touch.
  std::function<void(SwipeDirection)> onSwipe;

 private:
  bool began(engine::Touch* touch);
  void moved(engine::Touch* touch);
  void ended(engine::Touch* touch);

  float threshold = 10;
  engine::Vec2 startPoint;
  engine::Vec2 currentPoint;
  bool swiped = false;
  bool touching = false;
};
