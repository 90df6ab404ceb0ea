/*
 * Compares the edges of two rectangles and turns the chosen edges back into origin and size.
 */
#include "platform/engine/Rect.h"

#include <algorithm>

namespace engine {

Rect Rect::unionWithRect(const Rect& r) const {
  const float minX = std::min(getMinX(), r.getMinX());
  const float minY = std::min(getMinY(), r.getMinY());
  const float maxX = std::max(getMaxX(), r.getMaxX());
  const float maxY = std::max(getMaxY(), r.getMaxY());
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect Rect::intersection(const Rect& r) const {
  // Disjoint rectangles would otherwise yield a negative size. Touching ones pass: x ranges 0..10
  // and 10..15 give width 0 at x = 10.
  if (!intersectsRect(r)) return ZERO;
  const float minX = std::max(getMinX(), r.getMinX());
  const float minY = std::max(getMinY(), r.getMinY());
  const float maxX = std::min(getMaxX(), r.getMaxX());
  const float maxY = std::min(getMaxY(), r.getMaxY());
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
