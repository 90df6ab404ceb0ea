#pragma once
// The name hash of effect, sound and exported-cell names, shared by every layer: 32-bit FNV-1
// (multiply, then exclusive-or) over the name's bytes, each byte sign-extended to 32 bits.
// Files may carry the hash in place of the name.

#include <cstdint>
#include <string_view>

namespace qfglib {

// The hash of the empty name; stands for "none" wherever a hash is optional.
inline constexpr uint32_t kNameHashNone = 2166136261u;

constexpr uint32_t nameHash(std::string_view name) {
  uint32_t hash = kNameHashNone;
  for (const char c : name) {
    hash *= 16777619u;
    hash ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
  }
  return hash;
}

}  // namespace qfglib
