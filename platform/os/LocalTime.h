#pragma once
// Conversion between epoch seconds and local calendar time, and control of the time zone it uses.
// The zone is the process's TZ (setenv + tzset); tests fix it with ScopedTimeZone, best with POSIX zone
// texts that need no zone database: kZoneWithoutDst, kZoneWithDst. Change the zone only while no other
// thread runs: setenv is not safe against concurrent getenv.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace os {

// UTC+9 all year.
inline constexpr const char* kZoneWithoutDst = "JST-9";
// UTC-5, daylight saving (UTC-4) from the second Sunday of March to the first Sunday of November, 02:00.
inline constexpr const char* kZoneWithDst = "EST5EDT,M3.2.0,M11.1.0";

// Local calendar time of epoch seconds (localtime_r); nullopt when the time cannot be represented.
std::optional<std::tm> toLocalTime(int64_t epochSeconds);

// Epoch seconds of a local calendar time (mktime: fields out of range are normalised, tm_isdst < 0 lets
// the zone decide); nullopt when it cannot be converted. A result of -1 is a real time, not an error.
std::optional<int64_t> fromLocalTime(const std::tm& local);

// strftime of the local calendar time of epoch seconds; "" when the time or the format fails.
std::string formatLocalTime(int64_t epochSeconds, const char* format);

// Sets TZ and re-reads it. An empty name unsets TZ (the system zone).
void setTimeZone(const std::string& tz);
// The current TZ value, or nullopt when TZ is unset.
std::optional<std::string> timeZone();

// Sets TZ for the life of the scope, then restores the previous value (or its absence).
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& tz);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace os
