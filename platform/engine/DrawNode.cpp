#include "platform/engine/DrawNode.h"

#include "platform/engine/Renderer.h"

namespace engine {

DrawNode* DrawNode::create(float defaultLineWidth) { return createAutoreleased<DrawNode>(defaultLineWidth); }

bool DrawNode::init(float defaultLineWidth) {
  if (!Node::init()) return false;
  lineWidth_ = defaultLineWidth;
  return true;
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
  segments_.push_back({from, to, radius, color});
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (segments_.empty()) return;
  command_.init(getGlobalZOrder(), transform, flags);
  command_.func = [this] { ++draws_; };
  renderer->addCommand(&command_);
}

}  // namespace engine
