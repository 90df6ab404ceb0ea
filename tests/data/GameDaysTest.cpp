/*
 * Checks the game's calendar rules: days that start at four in the morning, the day index behind
 * the courier reports, and the counters, events and texts built on them. Fixture tests set the
 * clock, act on the game state and then read its fields or the reports collected in reporter_.
 * Moments are built from local wall-clock values, so the expected days depend on the time zone in
 * force. Steps within a test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameDays.h"
#include "tests/data/StateTestSupport.h"

namespace {

using statetest::GameStateTest;
using statetest::localSeconds;
using statetest::Report;

std::chrono::system_clock::time_point at(int64_t seconds) { return timePointFromSeconds(seconds); }

// Index 0 would be 2019-06-01, so 14 June is 13. At 03:59 on the 15th it is still 13, and at 04:00
// it becomes 14. Days outside 13 to 1733 give -1: 03:00 on the 14th belongs to the 13th, which
// would be 12.
TEST_F(GameStateTest, DayIndexStartsAtFourInTheMorning) {
  struct Row {
    int y, mo, d, h, mi;
    int32_t index;
  } rows[] = {{2019, 6, 14, 5, 0, 13},  {2019, 6, 14, 3, 0, -1},    {2019, 6, 15, 3, 59, 13},
              {2019, 6, 15, 4, 0, 14},  {2024, 2, 28, 12, 0, 1733}, {2024, 2, 29, 3, 59, 1733},
              {2024, 2, 29, 12, 0, -1}, {2019, 6, 1, 12, 0, -1},    {2037, 1, 1, 12, 0, -1}};
  for (const Row& r : rows) {
    EXPECT_EQ(GameState::getDayIndex(at(localSeconds(r.y, r.mo, r.d, r.h, r.mi))), r.index)
        << r.y << "-" << r.mo << "-" << r.d << " " << r.h << ":" << r.mi;
  }
}

TEST_F(GameStateTest, DayStartOffsetIsTakenBeforeLocalConversion) {
  // EST5EDT: on 2020-03-08 clocks jump from 02:00 to 03:00. At 04:30 local (EDT) the moment four
  // hours earlier is 23:30 EST of the 7th, so the game day is still the 7th; subtracting four hours
  // from the wall-clock reading instead would give the 8th.
  os::ScopedTimeZone dst(os::kZoneWithDst);
  // Has to be converted while the zone above is set, or 04:30 would name another moment.
  const int64_t at0430 = localSeconds(2020, 3, 8, 4, 30);
  EXPECT_EQ(GameState::getDateFromTimePoint(at(at0430)), boost::gregorian::date(2020, 3, 7));
  EXPECT_EQ(GameState::getDayIndex(at(at0430)), 280);
  // Four hours before 05:00 EDT is midnight EST, the first moment of the 8th.
  EXPECT_EQ(GameState::getDayIndex(at(localSeconds(2020, 3, 8, 5, 0))), 281);
  // In autumn the extra hour makes the day start at 03:00 local.
  EXPECT_EQ(GameState::getDateFromTimePoint(at(localSeconds(2020, 11, 1, 3, 30))), boost::gregorian::date(2020, 11, 1));
}

TEST_F(GameStateTest, CourierReportPaysTenPointsPerDay) {
  EXPECT_TRUE(state().sendSurveyReport(100));
  EXPECT_EQ(state().drPoint, 10u);
  // Day 100 lies in the second 64-bit word, as 100 / 64 = 1, so two words are enough.
  EXPECT_EQ(state().surveyReportParam.reportedDays.words.size(), 2u);
  EXPECT_TRUE(state().surveyReportParam.reportedDays.test(100));
  EXPECT_TRUE(state().sendSurveyReport(100));  // the caller checks hasReported
  EXPECT_EQ(state().drPoint, 20u);
  const Report paid{"dr_point", {{"points_received", "10"}, {"chousachi", ""}, {"current_points", "20"}}};
  EXPECT_EQ(reporter_.reports.back(), paid);

  reporter_.reports.clear();
  // 12 and 1734 are the nearest days outside the range. They must pay nothing and send no report.
  EXPECT_FALSE(state().sendSurveyReport(12));
  EXPECT_FALSE(state().sendSurveyReport(1734));
  EXPECT_EQ(state().drPoint, 20u);
  EXPECT_TRUE(reporter_.reports.empty());
}

TEST_F(GameStateTest, HasReportedFollowsTodaysBit) {
  const int32_t today = GameState::getCurrentReportIndex();  // 2020-05-10
  EXPECT_EQ(today, 344);
  EXPECT_FALSE(state().hasReported());
  state().sendSurveyReport(today);
  EXPECT_TRUE(state().hasReported());
  setNow(localSeconds(2024, 3, 1, 12));
  // A day outside the range counts as already reported, although nothing was sent for it.
  EXPECT_TRUE(state().hasReported());  // outside the range
  EXPECT_FALSE(state().isSurveyReportUnlocked());
  state().drRank = 2;
  EXPECT_TRUE(state().isSurveyReportUnlocked());
}

TEST_F(GameStateTest, CourierRangeIsASetting) {
  const auto shipped = GameState::getSurveyReportDayRange();
  EXPECT_EQ(shipped.first, 13);
  EXPECT_EQ(shipped.last, 1733);
  // The range is static and outlives the test, so the shipped one is put back below. That also
  // shows day 2765 falling outside it again.
  GameState::setSurveyReportDayRange({13, 5000});
  setNow(localSeconds(2026, 12, 26, 12));
  EXPECT_EQ(GameState::getCurrentReportIndex(), 2765);
  EXPECT_FALSE(state().hasReported());
  GameState::setSurveyReportDayRange(shipped);
  EXPECT_TRUE(state().hasReported());
}

TEST_F(GameStateTest, DayCountRisesOncePerGameDayAndFiveHoursApart) {
  setNow(localSeconds(2020, 5, 10, 23, 30));
  state().incrementDayCountIfSatisfied();  // the first check after a start always counts
  EXPECT_EQ(state().statisticsData.dayCount, 1u);
  EXPECT_EQ(state().statisticsData.lastDayCountDate, now());
  const std::vector<Report> counted = {
      {"open_date_1", {{"open_date_1", "1"}}, true},
      {"af_user_status", {{"dr_rank", "1"}, {"medal", "0"}, {"trophy", "0"}, {"dr_point", "0"}}}};
  EXPECT_EQ(reporter_.reports, counted);

  setNow(localSeconds(2020, 5, 11, 4, 10));  // a new game day, but only 4 h 40 min later
  state().incrementDayCountIfSatisfied();
  EXPECT_EQ(state().statisticsData.dayCount, 1u);
  // Exactly five hours after 23:30, which is enough. The repeated call at the same moment must not
  // count again.
  setNow(localSeconds(2020, 5, 11, 4, 30));
  state().incrementDayCountIfSatisfied();
  EXPECT_EQ(state().statisticsData.dayCount, 2u);
  state().incrementDayCountIfSatisfied();
  EXPECT_EQ(state().statisticsData.dayCount, 2u);

  // Disabled statistics still count, silently.
  reporter_.reports.clear();
  state().statisticsData.isEnabled = false;
  // More than two days have passed, but one check still adds only one day.
  setNow(localSeconds(2020, 5, 13, 12));
  state().incrementDayCountIfSatisfied();
  state().incrementBootCount();
  EXPECT_EQ(state().statisticsData.dayCount, 3u);
  EXPECT_EQ(state().statisticsData.bootCount, 1u);
  EXPECT_TRUE(reporter_.reports.empty());
}

TEST_F(GameStateTest, BootCountSetsItsUserProperty) {
  state().incrementBootCount();
  // The largest 32-bit value. The next start must leave it there instead of wrapping to 0, and the
  // text sent is the one used from 51 upwards.
  state().statisticsData.bootCount = 4294967295u;
  state().incrementBootCount();
  EXPECT_EQ(state().statisticsData.bootCount, 4294967295u);
  const std::vector<Report> expected = {{"open_date_2", {{"open_date_2", "1"}}, true},
                                        {"open_date_2", {{"open_date_2", "51\xE4\xBB\xA5\xE4\xB8\x8A"}}, true}};
  EXPECT_EQ(reporter_.reports, expected);
}

TEST_F(GameStateTest, DayTwoEventGoesOutOnlyOnTheNextGameDay) {
  struct Row {
    const char* what;
    // Each use is at half past the hour: {1, 3} is 03:30 on the 11th, still the game day of the
    // 10th, and {1, 4} is 04:30, the next one.
    std::vector<std::pair<int, int>> uses;  // (day offset from the 10th, hour)
    int sent;
  } rows[] = {{"same game day at 03:30", {{1, 3}}, 0},
              {"next game day at 04:30", {{1, 3}, {1, 4}, {1, 5}, {2, 12}}, 1},
              {"two days later first", {{2, 12}, {3, 12}}, 0}};
  for (const Row& row : rows) {
    setNow(localSeconds(2020, 5, 10, 23));
    // Every row starts over from a first start at 23:00, so an event sent in one row does not
    // silence the next.
    state().initialize();  // first start at 23:00
    reporter_.reports.clear();
    for (auto [day, hour] : row.uses) {
      setNow(localSeconds(2020, 5, 10 + day, hour, 30));
      state().sendDayTwoEventIfNecessary(os::now());
    }
    int sent = 0;
    for (const Report& r : reporter_.reports) sent += r.name == "af_day_two_login" && r.pairs.empty() ? 1 : 0;
    EXPECT_EQ(sent, row.sent) << row.what;
    const auto [lastDay, lastHour] = row.uses.back();
    // The flag is also set when the next game day was missed: a first use two days later sends
    // nothing but closes the matter, so the use on the day after stays silent too.
    EXPECT_EQ(state().statisticsData.isDayTwoEventSent, lastDay >= 2 || (lastDay == 1 && lastHour >= 4)) << row.what;
  }
  // 365 days after the first start, but the index is held at 100.
  EXPECT_EQ(state().getDayIndexForDayTwoEvent(at(localSeconds(2021, 5, 10, 12))), 100);
}

TEST_F(GameStateTest, FirstOpenDateAndFutureUpdateDay) {
  // The flag decides whether the date is missing, not the value, so the 5 stored below is
  // overwritten.
  state().unsetCommonFlag(flagtype::FirstOpenDateRecorded);
  state().firstOpenDate = 5;
  advance(30);
  state().setFirstOpenDateIfNotSet();
  EXPECT_EQ(state().firstOpenDate, now());
  advance(30);
  state().setFirstOpenDateIfNotSet();
  // The second call came 30 seconds later and must have kept the earlier moment.
  EXPECT_EQ(state().firstOpenDate, now() - 30);

  // A date ahead of the clock is pulled back to now, while one in the past stays as it is.
  state().updateDayDate = now() + 86400;
  state().resetUpdateDayDateIfDateIsFuture();
  EXPECT_EQ(state().updateDayDate, now());
  state().updateDayDate = now() - 86400;
  state().resetUpdateDayDateIfDateIsFuture();
  EXPECT_EQ(state().updateDayDate, now() - 86400);
}

// The first text gives the exact number up to 28 and then whole sevens: 29 / 7 gives 4 and 50 / 7
// gives 7. The second gives ranges of five from 11 on, so 28 falls into 26 to 30, and one open
// text from 51.
TEST(GameDaysTest, OpenDateTextsAreExactUtf8) {
  struct Row {
    uint32_t n;
    std::string one;
    // The texts below are split into pieces because a hex escape takes in every hex digit after
    // it: \x9C directly followed by 15 would be read as one number.
    std::string two;
  } rows[] = {{0, "0", "0"},
              {10, "10", "10"},
              {11, "11",
               "11\xE3\x80\x9C"
               "15"},
              {28, "28",
               "26\xE3\x80\x9C"
               "30"},
              {29, "4\xE9\x80\xB1\xE3\x80\x9C",
               "26\xE3\x80\x9C"
               "30"},
              {36, "5\xE9\x80\xB1\xE3\x80\x9C",
               "36\xE3\x80\x9C"
               "40"},
              {50, "7\xE9\x80\xB1\xE3\x80\x9C",
               "46\xE3\x80\x9C"
               "50"},
              {51, "7\xE9\x80\xB1\xE3\x80\x9C", "51\xE4\xBB\xA5\xE4\xB8\x8A"}};
  for (const Row& row : rows) {
    EXPECT_EQ(get_open_date_1_string(row.n), row.one) << row.n;
    EXPECT_EQ(get_open_date_2_string(row.n), row.two) << row.n;
  }
}

TEST(GameDaysTest, DurationInDaysSurvivesExtremeDates) {
  // Without clock changes each local day has 86400 seconds, so 86400 * 3 is exactly three days.
  os::ScopedTimeZone zone(os::kZoneWithoutDst);
  // Held near the years 1824 and 2116 instead of overflowing.
  EXPECT_GT(get_duration_in_days(at(std::numeric_limits<int64_t>::min()), at(0)), 50000);
  EXPECT_GT(get_duration_in_days(at(0), at(std::numeric_limits<int64_t>::max())), 50000);
  EXPECT_EQ(get_duration_in_days(at(0), at(86400 * 3)), 3);
}

}  // namespace
