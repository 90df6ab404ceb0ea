#pragma once
// Full-window node whose position is its bottom-left corner; subclasses that take touches wire a
// one-by-one listener to the four touch operations.

#include "platform/engine/Node.h"

namespace engine {

class Event;
class Touch;

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;

  // Return true to claim the touch.
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
};

}  // namespace engine
