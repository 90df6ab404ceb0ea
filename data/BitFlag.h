#pragma once
// A growable bitset of 64-bit words. Bit n is bit n % 64 of word n / 64; a bit beyond the stored words
// reads as clear. Setting or clearing such a bit first appends zero words; the list never shrinks.

#include <cstddef>
#include <cstdint>
#include <vector>

struct BitFlag {
  std::vector<uint64_t> words;

  bool test(uint32_t bit) const;
  void set(uint32_t bit);
  void clear(uint32_t bit);

  bool operator==(const BitFlag&) const = default;

 private:
  uint64_t& wordFor(uint32_t bit);
};
