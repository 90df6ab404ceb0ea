/*
 * Parses strictly: "12a" fails because parsing stops before the end, "-1" for its sign, and
 * 4294967296 for its size.
 */
#include "dialogs/DialogArgs.h"

#include <charconv>

namespace dialogargs {

std::optional<unsigned int> parseId(const std::string& text) {
  unsigned int value = 0;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value, 10);
  if (text.empty() || error != std::errc() || last != end) return std::nullopt;
  return value;
}

}  // namespace dialogargs
