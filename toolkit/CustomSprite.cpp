/*
 * Shifts the corners of a sprite's quad separately, so that it need not stay a rectangle.
 */
#include "toolkit/CustomSprite.h"

#include "platform/engine/Ref.h"

CustomSprite* CustomSprite::create() { return engine::createAutoreleased<CustomSprite>(); }

void CustomSprite::setVertexOffset(const AnimationSpriteParams::VertexParam& offsets) {
  // Starting from a fresh quad keeps offsets from adding up: two calls with tlX 3 move the corner
  // by 3, not 6.
  updateQuad();
  auto& quad = getQuad();
  quad.tl.vertices.x += offsets.tlX;
  quad.tl.vertices.y += offsets.tlY;
  quad.bl.vertices.x += offsets.blX;
  quad.bl.vertices.y += offsets.blY;
  quad.tr.vertices.x += offsets.trX;
  quad.tr.vertices.y += offsets.trY;
  quad.br.vertices.x += offsets.brX;
  quad.br.vertices.y += offsets.brY;
}
