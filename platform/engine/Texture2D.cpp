/*
 * Gives each texture a unique name, lists it under that name while it lives, and puts off decoding
 * until the pixels are first wanted. The init methods record only the size and, for a picture, its
 * source; getPixels then decodes once and caches the result or the failure.
 */
#include "platform/engine/Texture2D.h"

#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Image.h"
#include "platform/engine/PictureDecoder.h"

#include <cstdio>
#include <unordered_map>

namespace engine {

namespace {
GLuint nextTextureName() {
  static GLuint counter = 0;
  // Incremented before returning, so the first name is 1.
  return ++counter;
}

// Holds plain pointers without retaining them; the constructor adds an entry and the destructor
// removes it.
std::unordered_map<GLuint, Texture2D*>& registry() {
  static std::unordered_map<GLuint, Texture2D*> textures;
  return textures;
}
}  // namespace

Texture2D::Texture2D() : name_(nextTextureName()) { registry()[name_] = this; }

Texture2D::~Texture2D() { registry().erase(name_); }

Texture2D* Texture2D::getByName(GLuint name) {
  auto found = registry().find(name);
  return found == registry().end() ? nullptr : found->second;
}

const PixelImage* Texture2D::getPixels() const {
  if (pixels_ || decodeTried_) return pixels_.get();
  // Set before any work, so a failed decode is not repeated or printed again on each draw.
  decodeTried_ = true;
  if (!sourceData_ && sourcePath_.empty()) return nullptr;
  std::vector<uint8_t> fileBytes;
  // Bytes held in memory win; the file is read only without them.
  if (!sourceData_) fileBytes = FileUtils::getInstance()->getDataFromFile(sourcePath_);
  const std::vector<uint8_t>& bytes = sourceData_ ? *sourceData_ : fileBytes;
  DecodeResult decoded = PictureDecoder::decode(bytes.data(), bytes.size());
  // The size recorded at load already drives layout and texture coordinates, so a file replaced by
  // one of another size is rejected.
  if (decoded.image && (decoded.image->width != pixelsWide_ || decoded.image->height != pixelsHigh_)) {
    decoded.image.reset();
    decoded.error = "the picture changed size since it was loaded";
  }
  if (!decoded.image) {
    decodeError_ = decoded.error;
    std::fprintf(stderr, "Texture2D: cannot draw %s: %s\n", sourcePath_.empty() ? "(data)" : sourcePath_.c_str(),
                 decodeError_.c_str());
    return nullptr;
  }
  pixels_ = std::move(decoded.image);
  return pixels_.get();
}

void Texture2D::setPixels(std::shared_ptr<const PixelImage> pixels) {
  if (pixels && (pixels->width != pixelsWide_ || pixels->height != pixelsHigh_)) return;
  pixels_ = std::move(pixels);
  // Also set for null pixels, which makes getPixels return null instead of decoding the source.
  decodeTried_ = true;
}

bool Texture2D::initWithImage(const Image* image) {
  if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
  pixelsWide_ = image->getWidth();
  pixelsHigh_ = image->getHeight();
  // Every format other than PNG counts as not premultiplied.
  premultipliedAlpha_ = image->getFileType() == Image::Format::PNG;
  sourcePath_ = image->getFilePath();
  sourceData_ = image->getData();
  return true;
}

bool Texture2D::initWithSize(int pixelsWide, int pixelsHigh) {
  if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
  pixelsWide_ = pixelsWide;
  pixelsHigh_ = pixelsHigh;
  return true;
}

Size Texture2D::getContentSize() const {
  // The scale is read on each call: 200 pixels at scale 2 are 100 points.
  const float scale = Director::getInstance()->getContentScaleFactor();
  return {static_cast<float>(pixelsWide_) / scale, static_cast<float>(pixelsHigh_) / scale};
}

void Texture2D::setTexParameters(const TexParams& params) {
  params_ = params;
  ++paramSets_;
}

}  // namespace engine
