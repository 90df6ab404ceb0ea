#pragma once
// A picture file read as far as its header: type and size in pixels. Pixels are decoded only when a
// texture of it is drawn (from the file again, or from the bytes an image made from data keeps).
// PNG: the IHDR chunk; WebP: the VP8 (lossy), VP8L (lossless) or VP8X (extended) header.

#include "platform/engine/Ref.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Image : public Ref {
 public:
  enum class Format { UNKNOWN, PNG, WEBP };

  // Reads through the file utilities. False when the file is missing, unreadable or not a known picture.
  bool initWithImageFile(const std::string& path);
  // False when the bytes are not a known picture header.
  bool initWithImageData(const uint8_t* data, size_t size);

  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  Format getFileType() const { return format_; }
  const std::string& getFilePath() const { return path_; }
  // The bytes of an image made from data (null for one read from a file).
  const std::shared_ptr<const std::vector<uint8_t>>& getData() const { return data_; }

  // Size and type from the first bytes of a picture; false when they are not a known header.
  static bool readHeader(const uint8_t* data, size_t size, int* width, int* height, Format* format);

 private:
  int width_ = 0;
  int height_ = 0;
  Format format_ = Format::UNKNOWN;
  std::string path_;
  std::shared_ptr<const std::vector<uint8_t>> data_;
};

}  // namespace engine
