/*
 * Picks a decoder from the leading signature bytes and turns the file into premultiplied ARGB
 * words. Both decoders read the declared size, test it against the cap, allocate the pixel vector,
 * let the library write straight RGBA bytes into that same vector, and then premultiply in place.
 * libpng reaches the input, the allocation statistics and the error text through one PngReader on
 * the stack of decodePng, and its failures come back there by longjmp. The image enters the result
 * only as the last step, so a failure leaves it null.
 */
#include "platform/engine/PictureDecoder.h"

#include <png.h>
#include <webp/decode.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Adding 127 before dividing by 255 rounds to the nearest value: c = 200 with a = 128 gives (25600
// + 127) / 255 = 100. Alpha 255 leaves a colour unchanged, alpha 0 makes the whole word 0, and no
// colour can exceed its alpha.
uint32_t premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const auto mul = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
  return static_cast<uint32_t>(a) << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

// Straight RGBA bytes to premultiplied words, in place.
void premultiplyInPlace(PixelImage& image) {
  auto* bytes = reinterpret_cast<const uint8_t*>(image.argb.data());
  // Source bytes and target word share the same memory, so the four bytes of a pixel are read as
  // arguments before its word is stored.
  for (size_t i = 0; i < image.argb.size(); ++i) {
    const uint8_t* p = bytes + i * 4;
    image.argb[i] = premultiply(p[0], p[1], p[2], p[3]);
  }
}

bool tooLarge(uint64_t width, uint64_t height, uint64_t maxPixels, std::string* error) {
  if (width == 0 || height == 0) {
    *error = "empty picture";
    return true;
  }
  // The side limit is tested first and keeps the product small: at most 32767 * 32767 =
  // 1073676289, far from overflowing 64 bits.
  if (width > 32767 || height > 32767 || width * height > maxPixels) {
    *error = "picture of " + std::to_string(width) + " x " + std::to_string(height) + " exceeds the cap of " +
             std::to_string(maxPixels) + " pixels";
    return true;
  }
  return false;
}

std::shared_ptr<PixelImage> allocate(uint32_t width, uint32_t height, DecodeResult* result) {
  auto image = std::make_shared<PixelImage>();
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  image->argb.assign(size_t{width} * height, 0);
  result->largestAllocation = std::max(result->largestAllocation, image->argb.size() * sizeof(uint32_t));
  return image;
}

struct PngReader {
  const uint8_t* data;
  size_t size;
  size_t offset;
  DecodeResult* result;
  std::string message;
};

// The offset never passes the size, so the subtraction cannot wrap. png_error does not return, so
// the copy runs only when enough bytes are left.
void pngRead(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
  if (reader->size - reader->offset < length) png_error(png, "cut off");
  std::memcpy(out, reader->data + reader->offset, length);
  reader->offset += length;
}

png_voidp pngMalloc(png_structp png, png_alloc_size_t size) {
  auto* reader = static_cast<PngReader*>(png_get_mem_ptr(png));
  // Noted before malloc runs, so a request that malloc then refuses is counted as well.
  reader->result->largestAllocation = std::max<size_t>(reader->result->largestAllocation, size);
  return std::malloc(size);
}

void pngFree(png_structp, png_voidp block) { std::free(block); }

// libpng requires that its error handler does not return. The text is stored first because the
// jump itself carries only the value 1 to the setjmp in decodePng.
void pngError(png_structp png, png_const_charp message) {
  static_cast<PngReader*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

DecodeResult decodePng(const uint8_t* data, size_t size, uint64_t maxPixels) {
  DecodeResult result;
  PngReader reader{data, size, 0, &result, {}};
  png_structp png =
      png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &reader, pngError, pngWarning, &reader, pngMalloc, pngFree);
  if (!png) {
    result.error = "no decoder";
    return result;
  }
  png_infop info = png_create_info_struct(png);
  std::shared_ptr<PixelImage> image;
  std::vector<png_bytep> rows;
  // The direct call of setjmp yields 0 and decoding goes on; a later png_error arrives here again
  // with 1 and takes the clean-up branch. The message is still empty when only the info struct
  // could not be made.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    result.error = reader.message.empty() ? "unreadable PNG" : "unreadable PNG: " + reader.message;
    result.image.reset();
    return result;
  }
  png_set_read_fn(png, &reader, pngRead);
  png_set_user_limits(png, 32767, 32767);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (tooLarge(width, height, maxPixels, &result.error)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
  }
  // These transforms bring the PNG colour types to 8-bit RGBA: palettes and low-depth grey are
  // expanded, 16-bit samples cut to 8, grey spread over three channels, and alpha 0xff appended
  // where there is none. They must precede png_read_update_info, which recomputes the row size
  // tested below.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // Row pointers are spaced `width` words apart, so a longer row would run into the next one, and
  // the last row past the end of the vector.
  if (png_get_rowbytes(png, info) != size_t{width} * 4) png_error(png, "unexpected row layout");
  image = allocate(width, height, &result);
  rows.resize(height);
  // The rows point straight into argb, which therefore must not be resized until png_read_image is
  // done.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(&image->argb[size_t{y} * width]);
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  premultiplyInPlace(*image);
  result.image = std::move(image);
  return result;
}

DecodeResult decodeWebp(const uint8_t* data, size_t size, uint64_t maxPixels) {
  DecodeResult result;
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK) {
    result.error = "unreadable WebP header";
    return result;
  }
  if (tooLarge(static_cast<uint64_t>(features.width), static_cast<uint64_t>(features.height), maxPixels,
               &result.error)) {
    return result;
  }
  auto image = allocate(static_cast<uint32_t>(features.width), static_cast<uint32_t>(features.height), &result);
  const size_t bytes = image->argb.size() * 4;
  if (!WebPDecodeRGBAInto(data, size, reinterpret_cast<uint8_t*>(image->argb.data()), bytes, features.width * 4)) {
    result.error = "unreadable WebP (damaged or cut off)";
    return result;
  }
  premultiplyInPlace(*image);
  result.image = std::move(image);
  return result;
}

}  // namespace

DecodeResult PictureDecoder::decode(const uint8_t* data, size_t size, uint64_t maxPixels) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) return decodePng(data, size, maxPixels);
  // Bytes 4 to 7 hold the RIFF length and are not compared; "WEBP" fills bytes 8 to 11, hence the
  // minimum of 12.
  if (data && size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) {
    return decodeWebp(data, size, maxPixels);
  }
  DecodeResult result;
  result.error = "not a PNG or WebP picture";
  return result;
}

}  // namespace engine
