// Game days, the courier report and the statistics of GameState.
#include <algorithm>
#include <limits>

#include "data/GameDays.h"
#include "data/GameState.h"
#include "data/StateReporter.h"
#include "platform/os/Clock.h"

namespace {

// One range for the whole process, not part of a saved state: loading a game leaves it as it is.
GameState::SurveyReportDayRange reportDayRange;

// Day index 0. The saved reportedDays bits are numbered from this date, so moving it would make
// them refer to other days.
const boost::gregorian::date kDayIndexBase(2019, 6, 1);

// Stays at the type's maximum instead of wrapping to 0: a uint32_t of 4294967295 is left
// unchanged.
template <typename T>
void incrementSaturating(T& value) {
  if (value != std::numeric_limits<T>::max()) ++value;
}

}  // namespace

GameState::SurveyReportDayRange GameState::getSurveyReportDayRange() { return reportDayRange; }

void GameState::setSurveyReportDayRange(SurveyReportDayRange range) { reportDayRange = range; }

boost::gregorian::date GameState::getDateFromTimePoint(std::chrono::system_clock::time_point timePoint) {
  return get_gregorian_date_with_offset(timePoint);
}

// Whole days since the base date: 1 July 2019 gives 30. Returns -1 when the index lies outside the
// report range.
int32_t GameState::getDayIndex(std::chrono::system_clock::time_point timePoint) {
  const boost::gregorian::date date = getDateFromTimePoint(timePoint);
  // A special date, such as not-a-date-time, has no usable day difference, so it is turned away
  // before the subtraction.
  if (date.is_special()) return -1;
  const int64_t index = (date - kDayIndexBase).days();
  // Narrowed to 32 bits only after the range test on the 64-bit value.
  return isDayIndexValid(index) ? static_cast<int32_t>(index) : -1;
}

bool GameState::isDayIndexValid(int64_t index) { return index >= reportDayRange.first && index <= reportDayRange.last; }

int32_t GameState::getCurrentReportIndex() { return getDayIndex(os::now()); }

// A day without a valid index counts as reported, which also keeps -1 from being cast to a huge
// bit number.
bool GameState::hasReported() const {
  const int32_t index = getCurrentReportIndex();
  return index == -1 || surveyReportParam.reportedDays.test(static_cast<uint32_t>(index));
}

bool GameState::sendSurveyReport(int32_t index) {
  // Tested before anything changes, so a refused index earns no points and sets no bit.
  if (!isDayIndexValid(index)) return false;
  drPoint += CourierReportReward;
  surveyReportParam.reportedDays.set(static_cast<uint32_t>(index));
  // Sent after the reward is added, so current_points already includes it.
  StateReporter::get().sendAttributionEvent("dr_point", {{"points_received", std::to_string(CourierReportReward)},
                                                         {"chousachi", ""},
                                                         {"current_points", std::to_string(drPoint)}});
  return true;
}

// The flag decides, not the value of the date. A load calls this after the body is read, so a
// recorded date is kept.
void GameState::setFirstOpenDateIfNotSet() {
  if (isCommonFlagSet(flagtype::FirstOpenDateRecorded)) return;
  firstOpenDate = os::nowSeconds();
  setCommonFlag(flagtype::FirstOpenDateRecorded);
}

// Only ever lowers the date: with the clock at 900, a saved 1000 becomes 900 and a saved 800
// stays.
void GameState::resetUpdateDayDateIfDateIsFuture() {
  const int64_t now = os::nowSeconds();
  if (now < updateDayDate) updateDayDate = now;
}

// The count advances even with statistics disabled; only the user property is held back.
void GameState::incrementBootCount() {
  incrementSaturating(statisticsData.bootCount);
  if (statisticsData.isEnabled) {
    StateReporter::get().setUserProperty("open_date_2", get_open_date_2_string(statisticsData.bootCount));
  }
}

void GameState::incrementDayCountIfSatisfied() {
  const int64_t nowMicros = os::nowMicros();
  const auto now = std::chrono::system_clock::time_point(std::chrono::microseconds(nowMicros));
  const auto last = timePointFromSeconds(statisticsData.lastDayCountDate);
  // Both conditions must hold: a later day, and the minimum gap since the last count. A clock set
  // back gives no positive day difference and so counts nothing.
  if (get_duration_in_days(last, now) <= 0 || now - last < std::chrono::seconds(MinimumDayCountGapSeconds)) {
    return;
  }
  incrementSaturating(statisticsData.dayCount);
  statisticsData.lastDayCountDate = os::nowSeconds();
  if (!statisticsData.isEnabled) return;
  StateReporter& reporter = StateReporter::get();
  reporter.setUserProperty("open_date_1", get_open_date_1_string(statisticsData.dayCount));
  reporter.sendAttributionEvent("af_user_status", {{"dr_rank", std::to_string(drRank)},
                                                   {"medal", std::to_string(getNumberOfMedals())},
                                                   {"trophy", std::to_string(getNumberOfTrophies())},
                                                   {"dr_point", std::to_string(drPoint)}});
}

void GameState::sendDayTwoEventIfNecessary(std::chrono::system_clock::time_point now) {
  if (statisticsData.isDayTwoEventSent) return;
  const int64_t days = getDayIndexForDayTwoEvent(now);
  // The first day leaves the flag unset, so a later call can still send the event.
  if (days <= 0) return;
  // Only index 1 sends it. An index of 2 or more sets the flag below without sending, which closes
  // the matter for good.
  if (days == 1) StateReporter::get().sendAttributionEvent("af_day_two_login", {});
  statisticsData.isDayTwoEventSent = true;
}

int64_t GameState::getDayIndexForDayTwoEvent(std::chrono::system_clock::time_point timePoint) const {
  return std::min(get_duration_in_days(timePointFromSeconds(firstOpenDate), timePoint), DayTwoIndexCap);
}
