/*
 * Exercises the replaceable clocks and the local-time conversions. Scoped objects swap in a manual
 * clock or a time zone, the readings are checked inside the scope, and the previous state is
 * checked after it ends. Clock override and TZ variable are shared by the whole process, so code
 * that changes them has to put them back before the next test runs.
 */
#include "platform/os/Clock.h"
#include "platform/os/LocalTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

// Brackets the reading between two direct ones. Equality is allowed because all three can fall
// into the same microsecond.
TEST(ClockTest, SystemClockIsTheDefaultAndFollowsSystemTime) {
  using namespace std::chrono;
  const int64_t before = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  const int64_t now = os::nowMicros();
  const int64_t after = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

TEST(ClockTest, ManualClockMovesOnlyWhenToldAndScopeRestores) {
  // Declared outside the block so that it outlives the ScopedClock that refers to it.
  os::ManualClock manual(1'600'000'000'000'000);
  {
    os::ScopedClock scoped(manual);
    EXPECT_EQ(os::nowMicros(), 1'600'000'000'000'000);
    EXPECT_EQ(os::nowSeconds(), 1'600'000'000);
    // 1.5 seconds are 1,500,000 microseconds, so the fraction must survive the conversion.
    manual.advanceSeconds(1.5);
    EXPECT_EQ(os::nowMicros(), 1'600'000'001'500'000);
    EXPECT_EQ(os::now().time_since_epoch(), std::chrono::microseconds(1'600'000'001'500'000));
    manual.setSeconds(-1);
    EXPECT_EQ(os::nowSeconds(), -1);
    manual.setMicros(-1);
    // Integer division would turn -1 / 1,000,000 into 0; rounding down gives second -1, which
    // contains that microsecond.
    EXPECT_EQ(os::nowSeconds(), -1);  // floor, not truncation
  }
  // The manual clock still stands at -1, so any other reading shows that the system clock is back.
  EXPECT_NE(os::nowMicros(), -1);
  EXPECT_GT(os::nowSeconds(), 1'600'000'000);
}

TEST(ClockTest, TheSteadyClockIsItsOwnSeam) {
  using namespace std::chrono;
  const int64_t before = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  const int64_t now = os::steadyMicros();
  EXPECT_LE(before, now);
  EXPECT_LE(now, duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());

  os::ManualClock wall(1'600'000'000'000'000);
  os::ManualClock steady(5);
  {
    os::ScopedClock useWall(wall);
    // Without a kind, ScopedClock replaces the wall clock; the steady one has to be named. Both
    // overrides can be active together.
    os::ScopedClock useSteady(steady, os::ClockKind::Steady);
    wall.advanceSeconds(3600);
    EXPECT_EQ(os::steadyMicros(), 5) << "setting the wall clock does not move it";
    steady.advanceMicros(10);
    EXPECT_EQ(os::steadyMicros(), 15);
    // The start of 1,600,000,000 s plus 3,600 s, untouched by the 10 microseconds added to the
    // steady clock.
    EXPECT_EQ(os::nowMicros(), 1'600'003'600'000'000);
  }
  EXPECT_GE(os::steadyMicros(), now);
  EXPECT_GT(os::nowSeconds(), 1'600'000'000);
}

// tm counts years from 1900 and months from 0, so 2021-03-14 is stored as 121, 2, 14. The -1 in
// tm_isdst leaves it to the conversion to decide whether summer time applies. Fields are not
// range-checked, which lets the overflow case pass day 32.
std::tm localFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return t;
}

struct LocalCase {
  const char* zone;
  int64_t epoch;
  const char* expected;  // "%Y-%m-%d %H:%M:%S"
  int isDst;
};

TEST(LocalTimeTest, ConvertsInBothFixedZones) {
  const LocalCase cases[] = {
      {os::kZoneWithoutDst, 0, "1970-01-01 09:00:00", 0},
      {os::kZoneWithoutDst, 1625140800, "2021-07-01 21:00:00", 0},  // 12:00 UTC
      {os::kZoneWithDst, 1609502400, "2021-01-01 07:00:00", 0},     // 12:00 UTC, winter: UTC-5
      {os::kZoneWithDst, 1625140800, "2021-07-01 08:00:00", 1},     // summer: UTC-4
      {os::kZoneWithDst, 1615705199, "2021-03-14 01:59:59", 0},     // last second before the spring jump
      {os::kZoneWithDst, 1615705200, "2021-03-14 03:00:00", 1},
  };
  for (const auto& c : cases) {
    os::ScopedTimeZone zone(c.zone);
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.epoch));
    const auto local = os::toLocalTime(c.epoch);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->tm_isdst, c.isDst);
    EXPECT_EQ(os::formatLocalTime(c.epoch, "%Y-%m-%d %H:%M:%S"), c.expected);
    // The round trip must return the same second, also on both sides of the spring jump, where
    // local time skips from 01:59:59 to 03:00:00.
    EXPECT_EQ(os::fromLocalTime(*local), c.epoch);
  }
}

TEST(LocalTimeTest, FromLocalTimeNormalisesAndTellsMinusOneFromFailure) {
  {
    os::ScopedTimeZone zone(os::kZoneWithDst);
    // 02:30 does not exist on the spring-forward day; mktime moves it forward an hour.
    const std::tm gap = localFields(2021, 3, 14, 2, 30);
    const auto t = os::fromLocalTime(gap);
    ASSERT_TRUE(t);
    EXPECT_EQ(os::formatLocalTime(*t, "%H:%M"), "03:30");
    // Day 32 of January is the first of February.
    const std::tm overflow = localFields(2021, 1, 32);
    EXPECT_EQ(os::formatLocalTime(*os::fromLocalTime(overflow), "%Y%m%d"), "20210201");
  }
  os::ScopedTimeZone utc("UTC0");
  const std::tm lastSecondOf1969 = localFields(1969, 12, 31, 23, 59, 59);
  // mktime returns -1 for failure, but here -1 is a real time, one second before the epoch. The
  // optional result keeps the two apart: an empty one would not equal -1.
  EXPECT_EQ(os::fromLocalTime(lastSecondOf1969), -1);
}

TEST(LocalTimeTest, ScopedTimeZoneRestoresThePreviousValueOrItsAbsence) {
  const auto original = os::timeZone();
  {
    os::ScopedTimeZone outer(os::kZoneWithoutDst);
    {
      os::ScopedTimeZone inner(os::kZoneWithDst);
      EXPECT_EQ(os::timeZone(), os::kZoneWithDst);
    }
    EXPECT_EQ(os::timeZone(), os::kZoneWithoutDst);
    EXPECT_EQ(os::formatLocalTime(0, "%H"), "09");
  }
  EXPECT_EQ(os::timeZone(), original);
  unsetenv("TZ");
  { os::ScopedTimeZone zone(os::kZoneWithoutDst); }
  // A scope entered without TZ has to remove the variable again, not leave it set to some value.
  EXPECT_FALSE(os::timeZone());
  // If TZ was absent at the start, it is already unset and there is nothing to put back.
  if (original) os::setTimeZone(*original);
}

}  // namespace
