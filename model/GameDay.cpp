#include "model/GameDay.h"

#include "platform/os/LocalTime.h"

namespace GameDay {

std::optional<int64_t> nextStart(int64_t dayDate) {
  // A date so low that the offset cannot be taken off is no day at all: a new day begins.
  int64_t shifted = 0;
  if (__builtin_sub_overflow(dayDate, StartOffsetSeconds, &shifted)) return std::nullopt;
  std::optional<std::tm> local = os::toLocalTime(shifted);
  if (!local) return std::nullopt;
  local->tm_hour = 0;
  local->tm_min = 0;
  local->tm_sec = 0;
  local->tm_isdst = -1;
  const std::optional<int64_t> midnight = os::fromLocalTime(*local);
  if (!midnight) return std::nullopt;
  return *midnight + 24 * 60 * 60;
}

bool hasChanged(int64_t dayDate, int64_t now) {
  const std::optional<int64_t> start = nextStart(dayDate);
  if (!start) return true;
  return now - StartOffsetSeconds >= *start;
}

}  // namespace GameDay
