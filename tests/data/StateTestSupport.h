#pragma once
// Shared set-up of the game-state tests: a stepped clock, a fixed time zone, a recording reporter and
// a fresh game state and event queue for every test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/EventQueue.h"
#include "data/GameState.h"
#include "data/StateReporter.h"
#include "platform/os/Clock.h"
#include "platform/os/LocalTime.h"
#include "tests/support/TempDir.h"

namespace statetest {

struct Report {
  std::string name;
  StateReporter::Pairs pairs;  // attribution pairs; for a user property one pair (name, value)
  bool userProperty = false;

  bool operator==(const Report&) const = default;
};

class RecordingReporter final : public StateReporter {
 public:
  void sendAttributionEvent(const std::string& name, const Pairs& parameters) override {
    reports.push_back({name, parameters, false});
  }
  void setUserProperty(const std::string& name, const std::string& value) override {
    reports.push_back({name, {{name, value}}, true});
  }
  std::vector<Report> reports;
};

// Seconds since the epoch of a local calendar time in the installed zone.
int64_t localSeconds(int year, int month, int day, int hour, int minute = 0, int second = 0);

class GameStateTest : public testsupport::WritableFolderTest {
 protected:
  // 2020-05-10 12:00 in JST.
  static constexpr int64_t kStartSeconds = 1589079600;

  void SetUp() override;
  void TearDown() override;

  GameState& state() { return *GameState::getInstance(); }
  void setNow(int64_t seconds) { clock_.setSeconds(seconds); }
  void advance(double seconds) { clock_.advanceSeconds(seconds); }
  int64_t now() const { return clock_.nowMicros() / 1000000; }

  os::ManualClock clock_{kStartSeconds * 1000000};
  RecordingReporter reporter_;

 private:
  std::unique_ptr<os::ScopedClock> scopedClock_;
  std::unique_ptr<os::ScopedTimeZone> zone_;
};

}  // namespace statetest
