#pragma once
// Axis-aligned rectangle: origin (bottom-left) and size, in points.

#include "platform/engine/Vec2.h"

namespace engine {

struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

  constexpr float getMinX() const { return origin.x; }
  constexpr float getMidX() const { return origin.x + size.width / 2; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMidY() const { return origin.y + size.height / 2; }
  constexpr float getMaxY() const { return origin.y + size.height; }

  // Edges included.
  constexpr bool containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // True when the rectangles overlap or touch.
  constexpr bool intersectsRect(const Rect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
  }
  // Smallest rectangle holding both.
  Rect unionWithRect(const Rect& r) const;
  // Overlap of both; the zero rectangle when they do not overlap.
  Rect intersection(const Rect& r) const;

  constexpr bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
  constexpr bool operator==(const Rect& r) const { return equals(r); }
  constexpr bool operator!=(const Rect& r) const { return !equals(r); }

  static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

}  // namespace engine
