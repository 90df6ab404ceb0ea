/*
 * Keeps a list of line segments and paints them with Cairo as strokes with round ends. draw queues
 * one reusable command with this node as its painter, and paint goes through the segments in the
 * order they were added, so later ones cover earlier ones. The list stays in place between frames.
 */
#include "platform/engine/DrawNode.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Renderer.h"

#include <cairo.h>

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
  command_.setPainter(this);
  renderer->addCommand(&command_);
}

void DrawNode::paint(Canvas& canvas, const Mat4& modelView) const {
  cairo_t* cr = canvas.beginPaint(modelView);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Read at paint time and multiplied into each segment's alpha: opacity 128 turns an alpha of 0.5
  // into about 0.25.
  const float opacity = getDisplayedOpacity() / 255.f;
  for (const Segment& s : segments_) {
    cairo_set_source_rgba(cr, s.color.r, s.color.g, s.color.b, s.color.a * opacity);
    cairo_set_line_width(cr, s.radius * 2);
    cairo_move_to(cr, s.from.x, s.from.y);
    cairo_line_to(cr, s.to.x, s.to.y);
    cairo_stroke(cr);
  }
  canvas.endPaint();
}

}  // namespace engine
