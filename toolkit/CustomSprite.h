#pragma once
// The sprite of an animation file's sprite node: a plain engine sprite whose quad corners can be
// moved by the file's vertex offsets.

#include "platform/engine/Sprite.h"
#include "toolkit/AnimationSpriteParams.h"

class CustomSprite : public engine::Sprite {
 public:
  // Without a texture (content size 0); null when initialisation fails.
  static CustomSprite* create();

  // Rebuilds the quad from the texture rectangle, then adds the offsets (points) to the corners
  // top-left, bottom-left, top-right and bottom-right.
  void setVertexOffset(const AnimationSpriteParams::VertexParam& offsets);
};
