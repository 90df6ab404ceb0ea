/*
 * Places nodes by shifting each one's bounding rectangle against an edge of the free rectangle,
 * which then loses that node's width. Height is never consumed, so the order of calls decides the
 * horizontal order alone.
 */
#include "toolkit/LayoutBox.h"

#include "toolkit/AnimationSpriteNode.h"

#include <new>

LayoutBox* LayoutBox::create(const engine::Size& size) {
  auto* box = new (std::nothrow) LayoutBox();
  if (box && box->initWithSize(size)) {
    box->autorelease();
    return box;
  }
  delete box;
  return nullptr;
}

bool LayoutBox::initWithSize(const engine::Size& size) {
  if (!Node::init()) return false;
  setSize(size);
  return true;
}

void LayoutBox::setSize(const engine::Size& size) {
  setContentSize(size);
  freeRect = engine::Rect(0, 0, size.width, size.height);
}

void LayoutBox::addAnimationSpriteNode(AnimationSpriteNode* node, LayoutBase base, LayoutDirection direction) {
  if (!node) return;
  addNodeWithRect(node, node->getRelativeRect(), base, direction);
}

void LayoutBox::addNodeWithRect(engine::Node* node, const engine::Rect& r, LayoutBase base, LayoutDirection direction) {
  if (!node) return;
  float y = 0;
  if (base == Top) {
    y = freeRect.getMaxY() - r.getMaxY();
  } else if (base == Bottom) {
    y = freeRect.getMinY() - r.getMinY();
  }
  float x = 0;
  // In an empty box 100 wide, a rectangle running from -10 to 10 goes to x = 10 from the left,
  // leaving 20 to 100 free; from the right it goes to x = 90, leaving 0 to 80.
  if (direction == Left) {
    x = freeRect.getMinX() - r.getMinX();
    freeRect.origin.x += r.size.width;
    freeRect.size.width -= r.size.width;
  } else if (direction == Right) {
    x = freeRect.getMaxX() - r.getMaxX();
    freeRect.size.width -= r.size.width;
  }
  node->setPosition(engine::Vec2(x, y));
  addChild(node);
}
