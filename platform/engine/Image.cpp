/*
 * Recognises PNG and WebP data from the leading bytes and reads the picture size without decoding
 * pixels. Both init methods go through readHeader, which tries each format in turn and writes its
 * results only on success, so a failed init leaves the image as it was. An image made from data
 * keeps a copy of the bytes, one made from a file keeps only the path.
 */
#include "platform/engine/Image.h"

#include "platform/engine/FileUtils.h"

#include <cstring>
#include <limits>

namespace engine {

namespace {
// Each byte is widened before the shift; a byte of 0x80 or more shifted by 24 as an int would not
// fit.
uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint32_t le24(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16); }
uint32_t le16(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool readPng(const uint8_t* d, size_t n, uint32_t* w, uint32_t* h) {
  // signature, IHDR length (13), "IHDR", width, height
  if (n < 24 || std::memcmp(d, kPngSignature, 8) != 0) return false;
  if (be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
  *w = be32(d + 16);
  *h = be32(d + 20);
  return true;
}

bool readWebp(const uint8_t* d, size_t n, uint32_t* w, uint32_t* h) {
  // The 20 bytes are the RIFF tag, file size, WEBP tag, chunk tag and chunk size, four each.
  if (n < 20 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WEBP", 4) != 0) return false;
  const uint8_t* chunk = d + 12;
  const uint8_t* body = d + 20;
  const size_t available = n - 20;
  if (std::memcmp(chunk, "VP8 ", 4) == 0) {
    // frame tag (3 bytes), start code 9d 01 2a, 14-bit width and height
    if (available < 10 || body[3] != 0x9D || body[4] != 0x01 || body[5] != 0x2A) return false;
    *w = le16(body + 6) & 0x3FFF;
    *h = le16(body + 8) & 0x3FFF;
    // The mask drops the top two bits of each field, which hold a scaling hint.
    return true;
  }
  if (std::memcmp(chunk, "VP8L", 4) == 0) {
    if (available < 5 || body[0] != 0x2F) return false;
    // Width minus one fills the low 14 bits and height minus one the next 14, so a stored 639
    // means 640.
    const uint32_t bits = le32(body + 1);
    *w = (bits & 0x3FFF) + 1;
    *h = ((bits >> 14) & 0x3FFF) + 1;
    return true;
  }
  if (std::memcmp(chunk, "VP8X", 4) == 0) {
    // flags (1), reserved (3), canvas width - 1 (24 bits), canvas height - 1 (24 bits)
    if (available < 10) return false;
    *w = le24(body + 4) + 1;
    *h = le24(body + 7) + 1;
    return true;
  }
  return false;
}
}  // namespace

bool Image::readHeader(const uint8_t* data, size_t size, int* width, int* height, Format* format) {
  if (!data) return false;
  uint32_t w = 0, h = 0;
  Format f = Format::UNKNOWN;
  if (readPng(data, size, &w, &h)) {
    f = Format::PNG;
  } else if (readWebp(data, size, &w, &h)) {
    f = Format::WEBP;
  } else {
    return false;
  }
  constexpr uint32_t kMax = static_cast<uint32_t>(std::numeric_limits<int>::max());
  // The fields are unsigned and can hold 0 or more than an int can, so both are refused before the
  // casts.
  if (w == 0 || h == 0 || w > kMax || h > kMax) return false;
  // Each output is optional; pass null for those not needed.
  if (width) *width = static_cast<int>(w);
  if (height) *height = static_cast<int>(h);
  if (format) *format = f;
  return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
  if (!readHeader(data, size, &width_, &height_, &format_)) return false;
  // Copies all the bytes, not just the header, so the caller may free its buffer.
  data_ = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  return true;
}

bool Image::initWithImageFile(const std::string& path) {
  const auto bytes = FileUtils::getInstance()->getDataFromFile(path);
  if (bytes.empty() || !readHeader(bytes.data(), bytes.size(), &width_, &height_, &format_)) return false;
  // Drops bytes kept from an earlier initWithImageData, so getData returns null for a file image.
  data_.reset();
  path_ = path;
  return true;
}

}  // namespace engine
