#pragma once
// The small fixed-size records of GameState.

#include <cstdint>

#include "data/BitFlag.h"

// A (creature, area) pair: the favourite creature and the room figure; 0 means none.
struct MorvilParam {
  uint32_t morvilId = 0;
  uint32_t surveyAreaId = 0;  // selects the creature's area-specific picture

  bool operator==(const MorvilParam&) const = default;
};

// The grandpa's help. Dates are seconds since the epoch, 0 none.
struct JiiOtasukeParam {
  static constexpr int32_t MaximumTotalUseCount = 100000000;

  int64_t waitStartDate = 0;  // start of the wait after a use
  uint8_t useCount = 0;       // uses since the last daily reset
  int64_t lastUseDate = 0;
  int32_t totalUseCount = 0;  // held at MaximumTotalUseCount

  bool operator==(const JiiOtasukeParam&) const = default;
};

struct ShelfParam {
  int32_t lastShelfIndex = 0;

  bool operator==(const ShelfParam&) const = default;
};

// The bizarre area of the current game day.
struct BizarreAreaParam {
  uint32_t surveyAreaId = 0;
  bool isDecided = false;

  bool operator==(const BizarreAreaParam&) const = default;
};

// One bit per game-day index on which the courier report was sent.
struct SurveyReportParam {
  BitFlag reportedDays;

  bool operator==(const SurveyReportParam&) const = default;
};

struct StatisticsData {
  int64_t lastDayCountDate = 0;  // not saved: 0 after every initialisation
  bool isEnabled = true;
  uint32_t bootCount = 0;
  uint32_t dayCount = 0;
  bool isDayTwoEventSent = false;

  bool operator==(const StatisticsData&) const = default;
};
