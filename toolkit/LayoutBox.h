#pragma once
// A node that packs animation nodes side by side along its top or bottom edge, taking a free rectangle
// from the left and from the right. Nodes are never checked for overlap.

#include "platform/engine/Node.h"
#include "platform/engine/Rect.h"

class AnimationSpriteNode;

class LayoutBox : public engine::Node {
 public:
  // 0 top edges meet, 1 bottom edges meet; any other value leaves y at 0.
  enum LayoutBase : int { Top = 0, Bottom = 1 };
  // 0 from the left, 1 from the right; any other value leaves x at 0 and the free rectangle unchanged.
  enum LayoutDirection : int { Left = 0, Right = 1 };

  // Null when initialisation fails.
  static LayoutBox* create(const engine::Size& size);
  bool initWithSize(const engine::Size& size);
  // New content size; the free rectangle is the whole box again (nodes already added stay).
  void setSize(const engine::Size& size);

  // Places the node so that its bounding rectangle (relative to its position) meets the chosen edges of
  // the free rectangle, shrinks the free rectangle, and adds the node as a child.
  void addAnimationSpriteNode(AnimationSpriteNode* node, LayoutBase base, LayoutDirection direction);

  // The same for any node whose bounding rectangle relative to its position is `relative`.
  void addNodeWithRect(engine::Node* node, const engine::Rect& relative, LayoutBase base, LayoutDirection direction);

  const engine::Rect& getFreeRect() const { return freeRect; }

 private:
  engine::Rect freeRect;
};
