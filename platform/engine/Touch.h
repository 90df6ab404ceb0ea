#pragma once
// One finger: id (the first finger is 0) and locations in design points, origin bottom-left, y up
// (the running scene's space).

#include "platform/engine/Ref.h"
#include "platform/engine/Vec2.h"

namespace engine {

class Touch : public Ref {
 public:
  Touch() = default;

  // Starts the touch: start, previous and current location all `location`.
  void setTouchInfo(int id, const Vec2& location) {
    id_ = id;
    start_ = previous_ = location_ = location;
  }
  // Moves the touch: previous := current, current := location.
  void moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
  }

  int getID() const { return id_; }
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }

 private:
  int id_ = 0;
  Vec2 location_;
  Vec2 previous_;
  Vec2 start_;
};

}  // namespace engine
