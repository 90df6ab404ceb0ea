#pragma once
// A node drawn with one texture and one blend function.

#include "platform/engine/BlendFunc.h"

namespace engine {

class Texture2D;

class TextureHolder {
 public:
  virtual ~TextureHolder() = default;
  virtual Texture2D* getTexture() const = 0;
  // Implementations retain the new texture and release the old one.
  virtual void setTexture(Texture2D* texture) = 0;
  virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
  virtual const BlendFunc& getBlendFunc() const = 0;
};

}  // namespace engine
