/*
 * Picks which axis stays fixed from the aspect ratio, so that the design never grows wider than
 * 800 or taller than 1280.
 */
#include "scenes/DesignResolution.h"

DesignResolution DesignResolution::fromFrameSize(float frameWidth, float frameHeight) {
  using engine::ResolutionPolicy;
  // The negated comparisons also catch NaN, so no bad size reaches the division.
  if (!(frameWidth > 0) || !(frameHeight > 0)) return {640.0f, 1136.0f, ResolutionPolicy::FIXED_HEIGHT};
  const float r = frameWidth / frameHeight;
  if (r < Threshold) {
    const float h = 640.0f / r;
    // A 1080 × 2400 frame has r = 0.45 and h ≈ 1422, so the design becomes 576 × 1280.
    if (h > 1280.0f) return {1280.0f * r, 1280.0f, ResolutionPolicy::FIXED_HEIGHT};
    return {640.0f, h, ResolutionPolicy::FIXED_WIDTH};
  }
  const float w = 1136.0f * r;
  if (w > 800.0f) return {800.0f, 800.0f / r, ResolutionPolicy::FIXED_WIDTH};
  return {w, 1136.0f, ResolutionPolicy::FIXED_HEIGHT};
}
