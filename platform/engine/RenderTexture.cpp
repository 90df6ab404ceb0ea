/*
 * Paints what is captured between begin and end into a CPU canvas and gives the texture a new
 * image of it. saveToFile only queues its work: the canvas is encoded after the frame is drawn, so
 * the file shows the pixels of that moment, not those at the call. A small PNG writer on top of
 * zlib produces blank pictures without using the canvas.
 */
#include "platform/engine/RenderTexture.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/PictureDecoder.h"
#include "platform/engine/Texture2D.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace engine {

namespace {
// Most significant byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2.
void putBe32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// The length field counts the data alone, while the checksum covers type and data, hence the
// remembered position and the added 4. An empty chunk still gets a checksum over its type.
void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  putBe32(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
  putBe32(out, static_cast<uint32_t>(crc));
}

// Compares whole path components, so "a..b" passes while "a/../b" is refused.
bool climbsOut(const std::string& path) {
  for (const auto& part : std::filesystem::path(path)) {
    if (part == "..") return true;
  }
  return false;
}
}  // namespace

std::vector<uint8_t> RenderTexture::encodeBlankPng(int width, int height, bool rgba) {
  const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  // Each row starts with its filter byte: a width of 2 with alpha takes 1 + 2 * 4 = 9 bytes.
  const size_t rowBytes = 1 + static_cast<size_t>(w) * (rgba ? 4 : 3);
  const std::vector<uint8_t> raw(rowBytes * h, 0);  // filter byte 0, black/transparent pixels
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  // packedSize goes in as the buffer's capacity and comes back as the bytes used, which the resize
  // below relies on.
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
    return {};
  }
  packed.resize(packedSize);
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  putBe32(ihdr, w);
  putBe32(ihdr, h);
  // Bit depth 8, colour type 6 (RGBA) or 2 (RGB), then the standard compression and filter methods
  // and no interlacing.
  ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(rgba ? 6 : 2), 0, 0, 0});
  putChunk(out, "IHDR", ihdr);
  putChunk(out, "IDAT", packed);
  putChunk(out, "IEND", {});
  return out;
}

RenderTexture* RenderTexture::create(float width, float height, PixelFormat format) {
  return createAutoreleased<RenderTexture>(width, height, format);
}

bool RenderTexture::init(float width, float height, PixelFormat format) {
  // Written as a negated >= so that NaN is refused too.
  if (!Node::init() || !(width >= 1) || !(height >= 1)) return false;
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  format_ = format;
  texture_ = new Texture2D();
  // On failure texture_ stays set; createAutoreleased deletes the object and the destructor
  // releases the texture.
  if (!texture_->initWithSize(width_, height_)) return false;
  setContentSize(texture_->getContentSize());
  canvas_ = std::make_unique<Canvas>(width_, height_);
  return true;
}

RenderTexture::~RenderTexture() {
  if (texture_) texture_->release();
}

void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
  viewportBegin_ = rtBegin;
  fullRect_ = fullRect;
  fullViewport_ = fullViewport;
}

void RenderTexture::begin() {
  // A nested begin must not reach the renderer, whose beginCapture would empty the queue gathered
  // so far.
  if (capturing_) return;
  capturing_ = true;
  Director::getInstance()->getRenderer()->beginCapture();
}

void RenderTexture::end() {
  if (!capturing_) return;
  capturing_ = false;
  // Target pixels per scene point: the content scale, times the virtual viewport's zoom when set.
  float scale = Director::getInstance()->getContentScaleFactor();
  // The ratio of widths serves both axes: content scale 2 with a viewport 960 wide over a
  // rectangle 480 wide gives 2 * 2 = 4.
  if (fullRect_.size.width > 0 && fullViewport_.size.width > 0)
    scale *= fullViewport_.size.width / fullRect_.size.width;
  // Has to be set before endCapture, which does the painting. The canvas is not cleared between
  // captures, so a later one paints over the earlier pixels.
  canvas_->setPointMapping(viewportBegin_, scale, scale);
  captures_.push_back(Director::getInstance()->getRenderer()->endCapture(canvas_.get()));
  texture_->setPixels(std::make_shared<const PixelImage>(canvas_->toImage()));
}

bool RenderTexture::saveToFile(const std::string& fileName, Image::Format format, bool isRGBA, SaveCallback callback) {
  if (fileName.empty() || climbsOut(fileName) || format != Image::Format::PNG) return false;
  const std::string fullPath =
      fileName.front() == '/' ? fileName : FileUtils::getInstance()->getWritablePath() + fileName;
  // Kept alive until the work has run, or has been dropped because the frames stopped for good.
  retain();
  // The deleter gives back the reference taken above once the last copy of the lambda is gone,
  // whether it ran or was dropped.
  std::shared_ptr<RenderTexture> keep(this, [](RenderTexture* target) { target->release(); });
  Director::getInstance()->runAfterDraw([keep, fullPath, isRGBA, callback = std::move(callback)] {
    const std::vector<uint8_t> png = keep->canvas_->encodePng(isRGBA);
    bool written = false;
    if (!png.empty()) {
      std::ofstream file(fullPath, std::ios::binary | std::ios::trunc);
      file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
      written = file.good();
    }
    if (written) {
      keep->saved_.push_back(fullPath);
      if (callback) callback(keep.get(), fullPath);
    } else {
      std::fprintf(stderr, "RenderTexture: could not write %s\n", fullPath.c_str());
    }
  });
  return true;
}

}  // namespace engine
