#pragma once
// A small tagged value (none, bool, int, float, double, string) carried as event user data.

#include <string>
#include <variant>

namespace engine {

class Value {
 public:
  Value() = default;
  explicit Value(bool v) : v_(v) {}
  explicit Value(int v) : v_(v) {}
  explicit Value(float v) : v_(v) {}
  explicit Value(double v) : v_(v) {}
  explicit Value(const char* v) : v_(std::string(v)) {}
  explicit Value(std::string v) : v_(std::move(v)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  // Numbers convert to each other (to int toward zero, held to its range; not a number is 0); a string
  // is read as a number where it starts with one; none is 0.
  int asInt() const;
  float asFloat() const { return static_cast<float>(asDouble()); }
  double asDouble() const;
  bool asBool() const { return asDouble() != 0; }
  std::string asString() const;

 private:
  std::variant<std::monostate, bool, int, float, double, std::string> v_;
};

}  // namespace engine
