#pragma once
// Reading the string arguments of queued dialog events.

#include <optional>
#include <string>

namespace dialogargs {

// An unsigned decimal id made of digits only that fits in 32 bits; none otherwise.
std::optional<unsigned int> parseId(const std::string& text);

}  // namespace dialogargs
