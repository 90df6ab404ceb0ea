#pragma once
// Makes a target node in another layer sit exactly over the component's owner on screen: each
// update copies the owner's on-screen scale, rotation and position into the target's parent space.
// The caller adds the component to the owner and schedules the owner's update.

#include "platform/engine/Component.h"

namespace engine {
class Node;
}

class CopyTransformComponent : public engine::Component {
 public:
  // The target is not retained: it must outlive the component. Null when initialisation fails.
  static CopyTransformComponent* create(engine::Node* target);

  CopyTransformComponent() = default;
  ~CopyTransformComponent() override = default;

  bool init() override;
  void update(float dt) override;

  engine::Node* getTarget() const { return target_; }

 private:
  engine::Node* target_ = nullptr;
};
