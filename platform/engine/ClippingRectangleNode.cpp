/*
 * Limits the drawing of a node's children to a rectangle by bracketing their render commands with
 * two of its own. visit turns the region into screen points and reports it, then adds before_, the
 * children's commands and after_ in that order. Both commands run later, when the renderer works
 * through them, and share the saved scissor state in this node's fields.
 */
#include "platform/engine/ClippingRectangleNode.h"

#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Renderer.h"

namespace engine {

ClippingRectangleNode* ClippingRectangleNode::create() { return createAutoreleased<ClippingRectangleNode>(); }

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
  return createAutoreleased<ClippingRectangleNode>(clippingRegion);
}

bool ClippingRectangleNode::init() { return init(Rect::ZERO); }

bool ClippingRectangleNode::init(const Rect& clippingRegion) {
  if (!Node::init()) return false;
  region_ = clippingRegion;
  return true;
}

void ClippingRectangleNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!isVisible()) return;
  // With clipping off the node visits like a plain one, and screenRegion_ keeps the value of the
  // last clipped visit.
  if (!enabled_) {
    Node::visit(renderer, parentTransform, parentFlags);
    return;
  }
  const Mat4 toScreen = parentTransform * getNodeToParentTransform();
  // For example, a region at (0, 0) of 100 x 50 under a scale of 2 and a shift of (10, 20) becomes
  // (10, 20) with size 200 x 100.
  screenRegion_ = toScreen.transformBounds(region_);
  renderer->recordClip(this, screenRegion_);

  before_.init(getGlobalZOrder());
  before_.func = [this] {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return;
    // Saved when the command runs, not during the visit, so after_ can put back what was set just
    // before.
    scissorWasOn_ = view->isScissorEnabled();
    previousScissor_ = view->getScissorRect();
    view->setScissorEnabled(true);
    view->setScissorInPoints(screenRegion_.origin.x, screenRegion_.origin.y, screenRegion_.size.width,
                             screenRegion_.size.height);
  };
  renderer->addCommand(&before_);
  Node::visit(renderer, parentTransform, parentFlags);
  after_.init(getGlobalZOrder());
  after_.func = [this] {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return;
    view->setScissorEnabled(scissorWasOn_);
    if (scissorWasOn_) {
      view->setScissorInPoints(previousScissor_.origin.x, previousScissor_.origin.y, previousScissor_.size.width,
                               previousScissor_.size.height);
    }
  };
  renderer->addCommand(&after_);
}

}  // namespace engine
