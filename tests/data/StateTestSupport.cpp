/*
 * Puts the globals used by game-state tests into a known condition before each test; TearDown
 * undoes the reporter, clock and zone in the reverse order of SetUp.
 */
#include "tests/data/StateTestSupport.h"

#include <ctime>

namespace statetest {

int64_t localSeconds(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return os::fromLocalTime(local).value();
}

void GameStateTest::SetUp() {
  WritableFolderTest::SetUp();
  zone_ = std::make_unique<os::ScopedTimeZone>(os::kZoneWithoutDst);
  scopedClock_ = std::make_unique<os::ScopedClock>(clock_);
  StateReporter::install(&reporter_);
  GameState::getInstance()->initialize();
  EventQueue::getInstance()->deserialize({});
  // Drops reports sent during the resets above, so a test sees only its own.
  reporter_.reports.clear();
}

void GameStateTest::TearDown() {
  StateReporter::install(nullptr);
  scopedClock_.reset();
  zone_.reset();
  WritableFolderTest::TearDown();
}

}  // namespace statetest
