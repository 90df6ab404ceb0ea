#include "PictureWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace packgen {
namespace {

void putBe32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void putLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  putBe32(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
  putBe32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> makePng(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) throw std::invalid_argument("picture size must be positive");
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  putBe32(ihdr, width);
  putBe32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter set, no interlace
  putChunk(out, "IHDR", ihdr);

  // Rows of (filter byte 0, transparent pixels), deflated as one stream.
  const size_t rowBytes = 1 + size_t{width} * 4;
  std::vector<uint8_t> row(rowBytes, 0);
  z_stream zs{};
  if (deflateInit(&zs, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit failed");
  std::vector<uint8_t> idat;
  uint8_t buffer[16384];
  for (uint32_t y = 0; y <= height; ++y) {
    const bool last = y == height;
    zs.next_in = last ? nullptr : row.data();
    zs.avail_in = last ? 0 : static_cast<uInt>(rowBytes);
    int rc;
    do {
      zs.next_out = buffer;
      zs.avail_out = sizeof buffer;
      rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
      idat.insert(idat.end(), buffer, buffer + (sizeof buffer - zs.avail_out));
    } while (zs.avail_out == 0 || (last && rc != Z_STREAM_END));
  }
  deflateEnd(&zs);
  putChunk(out, "IDAT", idat);
  putChunk(out, "IEND", {});
  return out;
}

std::vector<uint8_t> makeWebp(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0 || width > 16384 || height > 16384) {
    throw std::invalid_argument("WebP size must be 1..16384");
  }
  // VP8L: signature 0x2f, then 14 bits width-1, 14 bits height-1, 1 bit alpha, 3 bits version 0.
  std::vector<uint8_t> vp8l = {0x2f};
  const uint32_t bits = (width - 1) | ((height - 1) << 14) | (1u << 28);
  putLe32(vp8l, bits);
  // A tiny body; readers here look at the header only.
  vp8l.insert(vp8l.end(), {0x00, 0x00, 0x00, 0x00});
  if (vp8l.size() % 2) vp8l.push_back(0);

  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  putLe32(out, static_cast<uint32_t>(4 + 8 + vp8l.size()));
  out.insert(out.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
  putLe32(out, static_cast<uint32_t>(vp8l.size()));
  out.insert(out.end(), vp8l.begin(), vp8l.end());
  return out;
}

}  // namespace packgen
