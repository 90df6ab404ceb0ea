#pragma once
// Calendar helpers of the game: a game day runs from 04:00 local time to 03:59:59 of the next day.
// Local time comes from the os time-zone seam.

#include <chrono>
#include <cstdint>
#include <string>

#include <boost/date_time/gregorian/gregorian_types.hpp>

// The local calendar date of the time 4 hours earlier, in whole seconds; not_a_date_time when the
// time has no representable local date.
boost::gregorian::date get_gregorian_date_with_offset(std::chrono::system_clock::time_point timePoint);

// Days from the game-day date of first to that of second (second minus first); 0 when either has no date.
int64_t get_duration_in_days(std::chrono::system_clock::time_point first, std::chrono::system_clock::time_point second);

// Text of the day count: up to 28 the number, above that weeks followed by "週〜".
std::string get_open_date_1_string(uint32_t dayCount);
// Text of the boot count: up to 10 the number, to 50 a range of five ("11〜15"), above that "51以上".
std::string get_open_date_2_string(uint32_t bootCount);

// Epoch seconds as a time point. Saved dates are outside input: they are held within +-2^62 ns
// (about the years 1824 to 2116) so that time-point arithmetic cannot overflow.
std::chrono::system_clock::time_point timePointFromSeconds(int64_t seconds);
