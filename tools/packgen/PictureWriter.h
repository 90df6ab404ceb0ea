#pragma once
// Placeholder pictures for the sample pack, real decodable files of the declared size: a colour of their
// own (from the file's path), a one-pixel border and the file's short name written across them, so a
// picture of a screen shows which file sits where.

#include <cstdint>
#include <string>
#include <vector>

namespace packgen {

// An RGBA PNG.
std::vector<uint8_t> makePng(uint32_t width, uint32_t height, const std::string& path);

// A lossless WebP (VP8L), 1..16384 each way.
std::vector<uint8_t> makeWebp(uint32_t width, uint32_t height, const std::string& path);

}  // namespace packgen
