#pragma once
// The game day runs from 04:00 to 04:00 local time.

#include <cstdint>
#include <optional>

namespace GameDay {

inline constexpr int64_t StartOffsetSeconds = 4 * 60 * 60;

// Start of the game day after the one in which `dayDate` (epoch seconds) fell: the local midnight of
// the date of dayDate - 4 h, plus 24 h (so 03:00 or 05:00 on a daylight-saving day). None when the
// local time cannot be represented.
std::optional<int64_t> nextStart(int64_t dayDate);

// Whether `now` lies in a later game day than `dayDate`. A date that cannot be converted counts as a
// new day, so the day is never stuck.
bool hasChanged(int64_t dayDate, int64_t now);

}  // namespace GameDay
