#pragma once
// What the scene base offers the layers below it: screen positions on the running scene. The scene
// base implements this interface; code below the scenes finds it on the running scene by a run-time
// cast and, when the running scene lacks it (or there is none), skips the step that needs it.

#include "platform/engine/Vec2.h"

class SceneScreen {
 public:
  // The nine screen positions.
  enum ScreenPos : int {
    BottomLeft = 0,
    BottomCenter = 1,
    BottomRight = 2,
    MiddleLeft = 3,
    MiddleRight = 4,
    Center = 5,
    TopLeft = 6,
    TopCenter = 7,
    TopRight = 8,
  };

  virtual ~SceneScreen() = default;

  // The point of `pos` on the safe area inset by the screen margin (and raised by the banner).
  virtual engine::Vec2 getScreenPosWithMargin(ScreenPos pos) const = 0;

  // The running scene's, or null when there is no running scene or it is not a scene base.
  static const SceneScreen* running();
};
