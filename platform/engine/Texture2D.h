#pragma once
// A texture stand-in: a fake graphics name, the picture's size in pixels, the premultiplied-alpha flag and
// the last texture parameters set. Nothing is uploaded anywhere; the CPU renderer asks for the pixels,
// which are decoded from the picture on first use (at most PictureDecoder's cap). A picture that cannot
// be decoded draws nothing; why is kept and printed once.

#include "platform/engine/GLConstants.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vec2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Image;
struct PixelImage;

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

  // The texture of a graphics name while it lives; null otherwise.
  static Texture2D* getByName(GLuint name);
  // Decoded on first call; null when there is no picture or it cannot be decoded.
  const PixelImage* getPixels() const;
  // Replaces the pixels (render targets); must match the size.
  void setPixels(std::shared_ptr<const PixelImage> pixels);
  bool isDecoded() const { return pixels_ != nullptr; }
  // Why the picture could not be decoded ("" while it could, or was never tried).
  const std::string& getDecodeError() const { return decodeError_; }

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
  std::string sourcePath_;
  std::shared_ptr<const std::vector<uint8_t>> sourceData_;
  mutable std::shared_ptr<const PixelImage> pixels_;
  mutable bool decodeTried_ = false;
  mutable std::string decodeError_;
};

}  // namespace engine
