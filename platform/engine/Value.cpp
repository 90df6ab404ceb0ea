#include "platform/engine/Value.h"

#include <cstdlib>

namespace engine {

double Value::asDouble() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  if (auto* i = std::get_if<int>(&v_)) return *i;
  if (auto* f = std::get_if<float>(&v_)) return *f;
  if (auto* d = std::get_if<double>(&v_)) return *d;
  if (auto* s = std::get_if<std::string>(&v_)) return std::strtod(s->c_str(), nullptr);
  return 0;
}

int Value::asInt() const {
  if (auto* i = std::get_if<int>(&v_)) return *i;
  if (auto* s = std::get_if<std::string>(&v_)) return static_cast<int>(std::strtol(s->c_str(), nullptr, 10));
  return static_cast<int>(asDouble());
}

std::string Value::asString() const {
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  if (auto* b = std::get_if<bool>(&v_)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int>(&v_)) return std::to_string(*i);
  if (isNull()) return "";
  return std::to_string(asDouble());
}

}  // namespace engine
