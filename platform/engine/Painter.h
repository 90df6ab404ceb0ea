#pragma once
// What a node draws on the CPU canvas in place of its command's quads (text, vector shapes).

#include "platform/engine/Mat4.h"

namespace engine {

class Canvas;

class Painter {
 public:
  virtual ~Painter() = default;
  // `modelView` maps the node's space (points, y up) to the scene.
  virtual void paint(Canvas& canvas, const Mat4& modelView) const = 0;
};

}  // namespace engine
