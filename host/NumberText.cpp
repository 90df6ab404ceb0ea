/*
 * Turns option and script text into numbers and times, and turns numbers back into log text. The
 * two number parsers share one method: a character filter runs first, then the C library converts,
 * and the result counts only if the conversion reached the end of the text without an error.
 * parseClock tries the plain integer first and falls back to a fixed date pattern, whose fields
 * become days and then seconds.
 */
#include "host/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace host {
namespace {

// Only a sign, digits and (for decimals) a point and an exponent: strtod and strtoll would also take
// leading blanks, hexadecimal, "inf" and "nan".
bool onlyCharacters(const std::string& text, const char* allowed) {
  if (text.empty()) return false;
  for (char c : text) {
    // strchr also matches the terminator of `allowed`, so an embedded NUL needs its own test.
    if (std::strchr(allowed, c) == nullptr || c == '\0') return false;
  }
  return true;
}

bool isLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int64_t year, int64_t month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is counted from March, so a leap day falls at its end and January and February belong
  // to the year before. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4
  // * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

bool parseInt(const std::string& text, int64_t& out) {
  if (!onlyCharacters(text, "+-0123456789")) return false;
  // strtoll leaves errno alone on success, so an old value would look like an overflow.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // The filter lets signs through anywhere: "5-3" stops at the second sign and "+-5" converts
  // nothing, so both leave `end` short of the terminator.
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

ClockText parseClock(const std::string& s, int64_t latest, int64_t& out) {
  // A plain number is stored in `out` even when the answer is OutOfRange, so callers must check
  // the result before using it.
  if (parseInt(s, out)) return out >= 0 && out <= latest ? ClockText::Ok : ClockText::OutOfRange;
  // Digits where the pattern has '9', the pattern's own character elsewhere.
  static constexpr const char pattern[] = "9999-99-99T99:99:99Z";
  if (s.size() != sizeof pattern - 1) return ClockText::BadForm;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool digit = s[i] >= '0' && s[i] <= '9';
    if (pattern[i] == '9' ? !digit : s[i] != pattern[i]) return ClockText::BadForm;
  }
  auto field = [&](size_t at, size_t length) {
    int64_t v = 0;
    for (size_t i = at; i < at + length; ++i) v = v * 10 + (s[i] - '0');
    return v;
  };
  const int64_t year = field(0, 4), month = field(5, 2), day = field(8, 2);
  const int64_t hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
  // The month is tested before daysInMonth() uses it as an index. 2023-02-29 fails here, and so
  // does a leap second written as :60.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 || second > 59) {
    return ClockText::NotACalendarTime;
  }
  if (year < 1970) return ClockText::OutOfRange;
  out = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return ClockText::Ok;
}

std::string numberText(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string pointText(double x, double y) {
  // Streamed, not concatenated: GCC 12 at -O3 warns falsely on that concatenation (-Wrestrict).
  std::ostringstream s;
  s << "(" << x << ", " << y << ")";
  return s.str();
}

}  // namespace host
