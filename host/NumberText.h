#pragma once
// Whole-text number parsing for the host's options and scripts (the entire text must be the number),
// and numbers as the host's log writes them.

#include <cstdint>
#include <string>

namespace host {

// Base-10 integer; false for empty text, blanks, trailing characters or overflow.
bool parseInt(const std::string& text, int64_t& out);

// Finite decimal number; false for empty text, blanks, trailing characters, hexadecimal, overflow, inf
// or NaN.
bool parseDouble(const std::string& text, double& out);

enum class ClockText { Ok, BadForm, NotACalendarTime, OutOfRange };
// "YYYY-MM-DDTHH:MM:SSZ" (UTC, every field in its calendar range, 1970 or later) or plain epoch seconds,
// up to `latest`.
ClockText parseClock(const std::string& text, int64_t latest, int64_t& out);

// Six significant digits, as a stream writes them ("948.889", "320").
std::string numberText(double v);
// A design point: "(X, Y)".
std::string pointText(double x, double y);

}  // namespace host
