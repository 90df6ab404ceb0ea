#pragma once
// The emitters' own random stream, independent of the gameplay generators: a 32-bit linear
// congruential sequence started from one seed per batch of new particles.

#include <bit>
#include <cstdint>

namespace qfglib::mod {

class ParticleRandom {
 public:
  explicit ParticleRandom(uint32_t seed) : seed_(seed) {}

  // Next value in [-1, 1), a multiple of 1/16384: the low 15 bits of the advanced seed placed at the
  // top of the mantissa of 2.0, minus 3.0 (exact in single precision).
  float next() {
    seed_ = seed_ * 134775813u + 1u;
    return std::bit_cast<float>(0x40000000u | ((seed_ & 0x7FFFu) << 8)) - 3.0f;
  }

  // value + variance × next().
  float vary(float value, float variance) { return value + variance * next(); }

 private:
  uint32_t seed_;
};

}  // namespace qfglib::mod
