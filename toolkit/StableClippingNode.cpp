/*
 * Recomputes its own transform on every update while it is in a running scene; entering schedules
 * the update and leaving removes it.
 */
#include "toolkit/StableClippingNode.h"

#include "platform/engine/Mat4.h"

StableClippingNode* StableClippingNode::create() { return engine::createAutoreleased<StableClippingNode>(); }

bool StableClippingNode::init() {
  if (!ClippingRectangleNode::init()) return false;
  setClippingEnabled(true);
  return true;
}

void StableClippingNode::onEnter() {
  ClippingRectangleNode::onEnter();
  scheduleUpdateWithPriority(kUpdatePriority);
}

void StableClippingNode::onExit() {
  ClippingRectangleNode::onExit();
  unscheduleUpdate();
}

void StableClippingNode::update(float /*dt*/) {
  const engine::Node* parent = getParent();
  // The inverse of the parent's world transform, so parent and node together give the identity.
  setNodeToParentTransform(parent ? parent->getWorldToNodeTransform() : engine::Mat4::IDENTITY);
}
