#pragma once
// Decodes PNG and WebP pictures into premultiplied 32-bit pixels for the CPU renderer. A picture whose
// declared size exceeds the pixel cap is refused before any pixel memory is taken; a cut-off or damaged
// file is refused too. Nothing here throws.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Premultiplied ARGB, one 32-bit word a pixel in native byte order (0xAARRGGBB), rows top-down,
// `width` words a row.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

struct DecodeResult {
  std::shared_ptr<PixelImage> image;  // null on failure
  std::string error;                  // why, on failure
  size_t largestAllocation = 0;       // bytes of the largest single block the decoder took
};

class PictureDecoder {
 public:
  static constexpr uint64_t kDefaultMaxPixels = uint64_t{16} << 20;  // 16 megapixels

  static DecodeResult decode(const uint8_t* data, size_t size, uint64_t maxPixels = kDefaultMaxPixels);
};

}  // namespace engine
