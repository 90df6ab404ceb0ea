#include "model/RandomUtils.h"

#include <algorithm>

#include "platform/os/SeedSource.h"

namespace RandomUtils {

std::mt19937 makeGenerator() { return std::mt19937(os::nextSeed()); }

std::mt19937 makePresentationGenerator() { return std::mt19937(os::nextPresentationSeed()); }

uint32_t uniformBelow(std::mt19937& generator, uint32_t n) {
  // Largest multiple of n that fits in 2^32; outputs at or above it are redrawn.
  const uint64_t range = uint64_t{1} << 32;
  const uint64_t limit = range - range % n;
  for (;;) {
    const uint64_t x = generator();
    if (x < limit) return static_cast<uint32_t>(x % n);
  }
}

int64_t uniformInt(std::mt19937& generator, int64_t lo, int64_t hi) {
  const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
  if (span > 0xFFFFFFFFull) {
    // Not used by the game; two outputs make 64 bits.
    const uint64_t x = (uint64_t{generator()} << 32) | generator();
    return lo + static_cast<int64_t>(span == 0 ? x : x % span);
  }
  return lo + uniformBelow(generator, static_cast<uint32_t>(span));
}

double uniformUnit(std::mt19937& generator) {
  const uint64_t a = generator() >> 5;  // 27 bits
  const uint64_t b = generator() >> 6;  // 26 bits
  return static_cast<double>(a * 67108864u + b) / 9007199254740992.0;
}

std::vector<double> cumulativeOf(const std::vector<double>& weights) {
  std::vector<double> sums;
  sums.reserve(weights.size());
  double sum = 0.0;
  for (double w : weights) {
    sum += w > 0.0 ? w : 0.0;
    sums.push_back(sum);
  }
  return sums;
}

size_t drawIndex(std::mt19937& generator, const std::vector<double>& cumulative) {
  if (cumulative.empty() || !(cumulative.back() > 0.0)) return 0;
  const double target = uniformUnit(generator) * cumulative.back();
  // First running sum strictly above the target: entries of weight 0 are never chosen.
  const auto it = std::upper_bound(cumulative.begin(), cumulative.end(), target);
  if (it == cumulative.end()) {
    // Rounding at the very top: the last entry of positive weight.
    size_t i = cumulative.size() - 1;
    while (i > 0 && cumulative[i - 1] == cumulative[i]) --i;
    return i;
  }
  return static_cast<size_t>(it - cumulative.begin());
}

}  // namespace RandomUtils
