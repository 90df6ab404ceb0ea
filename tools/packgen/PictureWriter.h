#pragma once
// Placeholder pictures for the sample pack: real file headers with the right sizes, blank pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace packgen {

// A valid RGBA PNG of the given size, every pixel transparent.
std::vector<uint8_t> makePng(uint32_t width, uint32_t height);

// A lossless WebP (VP8L) whose header carries the given size (1..16384 each way).
std::vector<uint8_t> makeWebp(uint32_t width, uint32_t height);

}  // namespace packgen
