#include "platform/engine/Texture2D.h"

#include "platform/engine/Director.h"
#include "platform/engine/Image.h"

namespace engine {

namespace {
GLuint nextTextureName() {
  static GLuint counter = 0;
  return ++counter;
}
}  // namespace

Texture2D::Texture2D() : name_(nextTextureName()) {}

Texture2D::~Texture2D() = default;

bool Texture2D::initWithImage(const Image* image) {
  if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
  pixelsWide_ = image->getWidth();
  pixelsHigh_ = image->getHeight();
  premultipliedAlpha_ = image->getFileType() == Image::Format::PNG;
  return true;
}

bool Texture2D::initWithSize(int pixelsWide, int pixelsHigh) {
  if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
  pixelsWide_ = pixelsWide;
  pixelsHigh_ = pixelsHigh;
  return true;
}

Size Texture2D::getContentSize() const {
  const float scale = Director::getInstance()->getContentScaleFactor();
  return {static_cast<float>(pixelsWide_) / scale, static_cast<float>(pixelsHigh_) / scale};
}

void Texture2D::setTexParameters(const TexParams& params) {
  params_ = params;
  ++paramSets_;
}

}  // namespace engine
