#pragma once
// The design resolution chosen from the frame size. Computed in single precision throughout: in double,
// 1136 · (800/1136.0f) exceeds 800 and an 800 × 1136 frame would wrongly fix the width.

#include "platform/engine/GLView.h"

struct DesignResolution {
  // The float nearest 640/1136.
  static constexpr float Threshold = 0.5633803f;

  float width = 0;
  float height = 0;
  engine::ResolutionPolicy policy = engine::ResolutionPolicy::FIXED_WIDTH;

  // r = frame width / frame height. r < threshold: (640, 640/r) fixed width, or (1280·r, 1280) fixed
  // height once 640/r exceeds 1280. Otherwise (1136·r, 1136) fixed height, or (800, 800/r) fixed width
  // once 1136·r exceeds 800. A frame without area gives the 640 × 1136 design.
  static DesignResolution fromFrameSize(float frameWidth, float frameHeight);
};
