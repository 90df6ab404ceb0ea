#pragma once
// Vector drawing: line segments with a radius and a colour, in the node's space; recorded, and drawn
// when a picture is asked for.

#include "platform/engine/Color.h"
#include "platform/engine/Node.h"
#include "platform/engine/Painter.h"
#include "platform/engine/RenderCommand.h"

#include <vector>

namespace engine {

class DrawNode : public Node, public Painter {
 public:
  struct Segment {
    Vec2 from;
    Vec2 to;
    float radius;
    Color4F color;
  };

  static DrawNode* create(float defaultLineWidth = 2);
  bool init(float defaultLineWidth);

  void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
  void clear() { segments_.clear(); }
  const std::vector<Segment>& getSegments() const { return segments_; }
  float getLineWidth() const { return lineWidth_; }
  void setLineWidth(float width) { lineWidth_ = width; }
  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }

  // One custom command per frame while there is something to draw.
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  // Frames in which the node handed the renderer its command.
  unsigned getDrawCount() const { return draws_; }
  // Segments with round ends, drawn on the CPU canvas.
  void paint(Canvas& canvas, const Mat4& modelView) const override;

 private:
  float lineWidth_ = 2;
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
  std::vector<Segment> segments_;
  CustomCommand command_;
  unsigned draws_ = 0;
};

}  // namespace engine
