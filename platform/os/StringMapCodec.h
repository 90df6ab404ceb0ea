#pragma once
// A binary-safe encoding of a text-to-text map for small stores: entry count, then per entry the key
// and the value, each a 32-bit little-endian length followed by its bytes.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace os {

void appendStringMap(std::vector<uint8_t>& out, const std::map<std::string, std::string>& values);

// Decodes bytes[offset..end) exactly; false (and `values` untouched) when they are not one whole map.
bool decodeStringMap(const std::vector<uint8_t>& bytes, size_t offset, std::map<std::string, std::string>& values);

}  // namespace os
