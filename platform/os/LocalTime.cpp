/*
 * Converts between epoch seconds and calendar fields in the process's time zone, and sets that
 * zone through TZ. The conversions depend on shared process state, so their results change with
 * setTimeZone; tzset follows the changes to TZ to make them take effect.
 */
#include "platform/os/LocalTime.h"

#include <array>
#include <climits>
#include <cstdlib>

namespace os {

std::optional<std::tm> toLocalTime(int64_t epochSeconds) {
  const std::time_t t = static_cast<std::time_t>(epochSeconds);
  // Catches values that a narrower time_t would cut off.
  if (static_cast<int64_t>(t) != epochSeconds) return std::nullopt;
  std::tm out{};
  if (!localtime_r(&t, &out)) return std::nullopt;
  return out;
}

std::optional<int64_t> fromLocalTime(const std::tm& local) {
  std::tm copy = local;
  // mktime's error value (-1) is also a valid time; a successful call always sets tm_wday.
  copy.tm_wday = INT_MIN;
  const std::time_t t = std::mktime(&copy);
  // In UTC, 23:59:59 on 31 December 1969 gives -1 but sets tm_wday to 3, so it is returned as a
  // time.
  if (t == static_cast<std::time_t>(-1) && copy.tm_wday == INT_MIN) return std::nullopt;
  return static_cast<int64_t>(t);
}

std::string formatLocalTime(int64_t epochSeconds, const char* format) {
  const auto local = toLocalTime(epochSeconds);
  if (!local || !format) return {};
  std::array<char, 256> buf{};
  const size_t n = std::strftime(buf.data(), buf.size(), format, &*local);
  // strftime returns 0 when the text and its terminator exceed 256 bytes, which gives an empty
  // string.
  return std::string(buf.data(), n);
}

void setTimeZone(const std::string& tz) {
  if (tz.empty()) {
    unsetenv("TZ");
  } else {
    setenv("TZ", tz.c_str(), 1);
  }
  tzset();
}

std::optional<std::string> timeZone() {
  const char* tz = std::getenv("TZ");
  if (!tz) return std::nullopt;
  return std::string(tz);
}

ScopedTimeZone::ScopedTimeZone(const std::string& tz) : previous_(timeZone()) { setTimeZone(tz); }

ScopedTimeZone::~ScopedTimeZone() {
  if (previous_) {
    // Set directly, since setTimeZone would turn a previous TZ that was present but empty into an
    // unset one.
    setenv("TZ", previous_->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace os
