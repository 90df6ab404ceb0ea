/*
 * Reads only check the word list's bounds, while both writers go through wordFor, which grows it.
 */
#include "data/BitFlag.h"

bool BitFlag::test(uint32_t bit) const {
  const size_t index = bit / 64;
  return index < words.size() && (words[index] >> (bit % 64) & 1u) != 0;
}

// Bit 130 is bit 2 of word 2.
void BitFlag::set(uint32_t bit) { wordFor(bit) |= uint64_t{1} << (bit % 64); }

void BitFlag::clear(uint32_t bit) { wordFor(bit) &= ~(uint64_t{1} << (bit % 64)); }

uint64_t& BitFlag::wordFor(uint32_t bit) {
  const size_t index = bit / 64;
  if (index >= words.size()) {
    words.resize(index + 1, 0);
  }
  return words[index];
}
