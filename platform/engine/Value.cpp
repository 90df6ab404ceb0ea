/*
 * Converts the held value on request, with asDouble() as the common path for numbers and the other
 * conversions handling first the types it would distort.
 */
#include "platform/engine/Value.h"

#include <cstdlib>
#include <limits>

namespace engine {

double Value::asDouble() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  if (auto* i = std::get_if<int>(&v_)) return *i;
  if (auto* f = std::get_if<float>(&v_)) return *f;
  if (auto* d = std::get_if<double>(&v_)) return *d;
  if (auto* s = std::get_if<std::string>(&v_)) return std::strtod(s->c_str(), nullptr);
  return 0;
}

namespace {
// Toward zero, held to the range of int; not a number gives 0.
template <typename T>
int toInt(T v) {
  // Only not-a-number differs from itself.
  if (v != v) return 0;
  // The limits are tested before the cast, which is undefined for a floating-point value outside
  // int.
  if (v <= static_cast<T>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (v >= static_cast<T>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}
}  // namespace

int Value::asInt() const {
  if (auto* i = std::get_if<int>(&v_)) return *i;
  // Reads whole digits only: "2.9" gives 2 and "1e3" gives 1, where asDouble() gives 1000.
  if (auto* s = std::get_if<std::string>(&v_)) return toInt(std::strtol(s->c_str(), nullptr, 10));
  return toInt(asDouble());
}

std::string Value::asString() const {
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  if (auto* b = std::get_if<bool>(&v_)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int>(&v_)) return std::to_string(*i);
  if (isNull()) return "";
  // Six decimals: 0.5 becomes "0.500000".
  return std::to_string(asDouble());
}

}  // namespace engine
