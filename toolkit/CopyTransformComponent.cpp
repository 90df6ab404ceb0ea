/*
 * Expresses the owner's world transform in the space of the target's parent and writes its scale,
 * rotation and position to the target on every update.
 */
#include "toolkit/CopyTransformComponent.h"

#include "platform/engine/Mat4.h"
#include "platform/engine/Node.h"

#include <new>

namespace {
constexpr float kPi = 3.1415925f;
}

CopyTransformComponent* CopyTransformComponent::create(engine::Node* target) {
  auto* component = new (std::nothrow) CopyTransformComponent();
  if (component && component->init()) {
    component->target_ = target;
    component->autorelease();
    return component;
  }
  delete component;
  return nullptr;
}

bool CopyTransformComponent::init() { return Component::init(); }

void CopyTransformComponent::update(float dt) {
  Component::update(dt);
  const engine::Node* owner = getOwner();
  if (!owner || !target_) return;
  const engine::Node* targetParent = target_->getParent();
  const engine::Mat4 toTarget = targetParent ? targetParent->getWorldToNodeTransform() : engine::Mat4::IDENTITY;
  const engine::Mat4 m = toTarget * owner->getNodeToWorldTransform();
  engine::Vec3 scale;
  engine::Quaternion rotation;
  engine::Vec3 translation;
  // A matrix that can't be decomposed leaves the target as the last update set it.
  if (!m.decompose(&scale, &rotation, &translation)) return;
  engine::Vec3 axis;
  const float angle = rotation.toAxisAngle(&axis);
  target_->setScale(scale.x, scale.y);
  // Node rotation is clockwise in degrees, the quaternion's counterclockwise in radians, hence the
  // minus: a quarter turn about z = 1 gives about -90.
  target_->setRotation(-(axis.z * angle) * 180.0f / kPi);
  target_->setPosition(translation.x, translation.y);
}
