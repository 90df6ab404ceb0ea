#include "host/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

// Only a sign, digits and (for decimals) a point and an exponent: strtod and strtoll would also take
// leading blanks, hexadecimal, "inf" and "nan".
bool onlyCharacters(const std::string& text, const char* allowed) {
  if (text.empty()) return false;
  for (char c : text) {
    if (std::strchr(allowed, c) == nullptr || c == '\0') return false;
  }
  return true;
}

}  // namespace

bool parseInt(const std::string& text, int64_t& out) {
  if (!onlyCharacters(text, "+-0123456789")) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool parseDouble(const std::string& text, double& out) {
  if (!onlyCharacters(text, "+-0123456789.eE")) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace host
