/*
 * Turns points in time into game-day dates and turns counts into label texts. A saved number of
 * seconds becomes a bounded time point, a time point becomes a local date, and two such dates give
 * a difference in days. The two text functions stand apart and only format a number. Nothing here
 * keeps state between calls.
 */
#include "data/GameDays.h"

#include <algorithm>
#include <stdexcept>

#include "platform/os/LocalTime.h"

namespace {

constexpr int64_t kDayStartOffsetSeconds = 4 * 60 * 60;
// U+301C WAVE DASH, then the CJK texts of the week and "and more" labels.
constexpr const char* kWaveDash = "\xE3\x80\x9C";
constexpr const char* kWeeksSuffix = "\xE9\x80\xB1\xE3\x80\x9C";       // 週〜
constexpr const char* kFiftyOneOrMore = "51\xE4\xBB\xA5\xE4\xB8\x8A";  // 51以上

}  // namespace

std::chrono::system_clock::time_point timePointFromSeconds(int64_t seconds) {
  constexpr int64_t kLimit = (int64_t{1} << 62) / 1000000000;
  // The clamp comes before the conversion to the clock's finer unit, whose multiplication could
  // overflow; the limit is 4611686018 seconds.
  return std::chrono::system_clock::time_point(std::chrono::seconds(std::clamp(seconds, -kLimit, kLimit)));
}

boost::gregorian::date get_gregorian_date_with_offset(std::chrono::system_clock::time_point timePoint) {
  using namespace std::chrono;
  // 03:59:59 on 2 June becomes 23:59:59 on 1 June. Unlike a cast, floor also rounds down before
  // the epoch.
  const auto shifted = floor<seconds>(timePoint).time_since_epoch().count() - kDayStartOffsetSeconds;
  const auto local = os::toLocalTime(shifted);
  if (!local) {
    return boost::gregorian::date(boost::gregorian::not_a_date_time);
  }
  try {
    return boost::gregorian::date(static_cast<unsigned short>(local->tm_year + 1900),
                                  static_cast<unsigned short>(local->tm_mon + 1),
                                  static_cast<unsigned short>(local->tm_mday));
  } catch (const std::out_of_range&) {
    // Years outside the calendar's range (from hostile saved dates).
    return boost::gregorian::date(boost::gregorian::not_a_date_time);
  }
}

int64_t get_duration_in_days(std::chrono::system_clock::time_point first,
                             std::chrono::system_clock::time_point second) {
  const boost::gregorian::date from = get_gregorian_date_with_offset(first);
  const boost::gregorian::date to = get_gregorian_date_with_offset(second);
  if (from.is_special() || to.is_special()) {
    return 0;
  }
  // Counts date changes, not 24-hour spans: 03:59 and 04:01 of one morning are 1 day apart.
  return (to - from).days();
}

std::string get_open_date_1_string(uint32_t dayCount) {
  if (dayCount <= 28) {
    return std::to_string(dayCount);
  }
  // Day 29 gives 28 / 7 = 4 weeks, day 36 gives 5.
  return std::to_string((dayCount - 1) / 7) + kWeeksSuffix;
}

std::string get_open_date_2_string(uint32_t bootCount) {
  if (bootCount <= 10) {
    return std::to_string(bootCount);
  }
  if (bootCount <= 50) {
    // 15 gives 14 / 5 * 5 = 10, so the range 11 to 15; 16 gives 15, so 16 to 20.
    const uint32_t base = (bootCount - 1) / 5 * 5;
    return std::to_string(base + 1) + kWaveDash + std::to_string(base + 5);
  }
  return kFiftyOneOrMore;
}
