#include "model/GameDay.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/os/LocalTime.h"

namespace {

int64_t local(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return *os::fromLocalTime(t);
}

TEST(GameDay, StartsAtFourInTheMorning) {
  os::ScopedTimeZone zone(os::kZoneWithoutDst);
  EXPECT_EQ(GameDay::nextStart(local(2026, 5, 10, 3, 59)), local(2026, 5, 10, 0, 0));
  EXPECT_EQ(GameDay::nextStart(local(2026, 5, 10, 4, 0)), local(2026, 5, 11, 0, 0));

  struct Row {
    int64_t dayDate, now;
    bool changed;
  };
  const Row rows[] = {
      {local(2026, 5, 10, 3, 59), local(2026, 5, 10, 3, 59), false},
      {local(2026, 5, 10, 3, 59), local(2026, 5, 10, 4, 0), true},
      {local(2026, 5, 10, 5, 0), local(2026, 5, 11, 3, 59), false},
      {local(2026, 5, 10, 5, 0), local(2026, 5, 11, 4, 0), true},
      {local(2026, 5, 10, 5, 0), local(2026, 5, 9, 12, 0), false},  // clock set back
      {0, local(2026, 5, 10, 12, 0), true},
      // Dates too low to take the offset off are no day at all: a new day.
      {std::numeric_limits<int64_t>::min(), local(2026, 5, 10, 12, 0), true},
      {std::numeric_limits<int64_t>::min() + GameDay::StartOffsetSeconds - 1, local(2026, 5, 10, 12, 0), true},
  };
  for (const Row& r : rows) EXPECT_EQ(GameDay::hasChanged(r.dayDate, r.now), r.changed) << r.dayDate << " " << r.now;
}

// The next start is local midnight plus 24 hours: across a daylight-saving change the day turns an
// hour off 04:00 local time.
TEST(GameDay, AcrossDaylightSavingChanges) {
  os::ScopedTimeZone zone(os::kZoneWithDst);
  // Clocks go forward on 2026-03-08 at 02:00: the day changes at 05:00 local.
  EXPECT_FALSE(GameDay::hasChanged(local(2026, 3, 7, 10, 0), local(2026, 3, 8, 4, 30)));
  EXPECT_TRUE(GameDay::hasChanged(local(2026, 3, 7, 10, 0), local(2026, 3, 8, 5, 0)));
  // Clocks go back on 2026-11-01 at 02:00: the day changes at 03:00 local.
  EXPECT_FALSE(GameDay::hasChanged(local(2026, 10, 31, 10, 0), local(2026, 11, 1, 2, 59)));
  EXPECT_TRUE(GameDay::hasChanged(local(2026, 10, 31, 10, 0), local(2026, 11, 1, 3, 0)));
  // An ordinary day after the change is back at 04:00.
  EXPECT_FALSE(GameDay::hasChanged(local(2026, 3, 10, 10, 0), local(2026, 3, 11, 3, 59)));
  EXPECT_TRUE(GameDay::hasChanged(local(2026, 3, 10, 10, 0), local(2026, 3, 11, 4, 0)));
}

}  // namespace
