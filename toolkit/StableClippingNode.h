#pragma once
// A rectangular clip fixed in screen coordinates whatever its parent does: every frame, after the
// animations, emitters and screens have moved things (update priority 200), it cancels its parent's
// transform, so its clip region and its children's positions are screen coordinates.

#include "platform/engine/ClippingRectangleNode.h"

class StableClippingNode : public engine::ClippingRectangleNode {
 public:
  // Update priority: after every update at 0 (animations, screens) and 1 (emitters).
  static constexpr int kUpdatePriority = 200;

  // Clipping enabled, empty region; null when memory is short or initialisation fails.
  static StableClippingNode* create();

  StableClippingNode() = default;
  ~StableClippingNode() override = default;

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
};
