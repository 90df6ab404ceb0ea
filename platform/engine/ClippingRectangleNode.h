#pragma once
// Clips its children to a rectangle given in the node's own space. Headless: while clipping is enabled,
// every visit reports the region in screen points to the renderer and sets the GL view's scissor around
// the children's commands.

#include "platform/engine/Node.h"
#include "platform/engine/RenderCommand.h"

namespace engine {

class ClippingRectangleNode : public Node {
 public:
  static ClippingRectangleNode* create();
  static ClippingRectangleNode* create(const Rect& clippingRegion);
  bool init() override;
  bool init(const Rect& clippingRegion);

  void setClippingRegion(const Rect& region) { region_ = region; }
  const Rect& getClippingRegion() const { return region_; }
  void setClippingEnabled(bool enabled) { enabled_ = enabled; }
  bool isClippingEnabled() const { return enabled_; }
  // The region in screen points, as of the last visit.
  const Rect& getScreenClippingRegion() const { return screenRegion_; }

  using Node::visit;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

 private:
  Rect region_;
  Rect screenRegion_;
  bool enabled_ = true;
  bool scissorWasOn_ = false;
  Rect previousScissor_;
  CustomCommand before_;
  CustomCommand after_;
};

}  // namespace engine
