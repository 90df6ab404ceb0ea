#pragma once
// A texture stand-in: a fake graphics name, the picture's size in pixels, the premultiplied-alpha flag and
// the last texture parameters set. Nothing is uploaded anywhere.

#include "platform/engine/GLConstants.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vec2.h"

#include <cstdint>

namespace engine {

class Image;

class Texture2D : public Ref {
 public:
  struct TexParams {
    GLenum minFilter = GL_LINEAR;
    GLenum magFilter = GL_LINEAR;
    GLenum wrapS = GL_CLAMP_TO_EDGE;
    GLenum wrapT = GL_CLAMP_TO_EDGE;
  };

  Texture2D();
  ~Texture2D() override;

  bool initWithImage(const Image* image);
  // A texture of the given size without a picture (render targets).
  bool initWithSize(int pixelsWide, int pixelsHigh);

  // Unique per texture, never 0.
  GLuint getName() const { return name_; }
  int getPixelsWide() const { return pixelsWide_; }
  int getPixelsHigh() const { return pixelsHigh_; }
  // Pixels divided by the director's content scale factor, in points.
  Size getContentSize() const;
  Size getContentSizeInPixels() const { return Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)); }

  // PNG pictures are taken as premultiplied, WebP as not; settable per texture.
  bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
  void setPremultipliedAlpha(bool premultiplied) { premultipliedAlpha_ = premultiplied; }

  void setTexParameters(const TexParams& params);
  void setTexParameters(GLenum minFilter, GLenum magFilter, GLenum wrapS, GLenum wrapT) {
    setTexParameters(TexParams{minFilter, magFilter, wrapS, wrapT});
  }
  const TexParams& getTexParameters() const { return params_; }
  // How often setTexParameters was called.
  unsigned getTexParametersSetCount() const { return paramSets_; }

 private:
  GLuint name_;
  int pixelsWide_ = 0;
  int pixelsHigh_ = 0;
  bool premultipliedAlpha_ = true;
  TexParams params_;
  unsigned paramSets_ = 0;
};

}  // namespace engine
