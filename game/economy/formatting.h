// Display texts of numbers and durations: short "k"/"m" numbers and "1h02m05s" times.
#pragma once

#include <cstdint>
#include <string>

// Short text of a count: 9999 -> "9999", 10000 -> "10k", 1234567 -> "1.23m".
// The digits are cut, never rounded; negative values are never shortened.
std::string ToReadable(int32_t value);

// The same for a float, whose text below the "k" threshold is the general
// "%.7G" form ("12.5", "0.06", "1E-05"). Whole numbers read as the integer
// overload reads them; never "-0", "nan" or "inf".
std::string ToReadable(float value);

// Appends the pattern "0": the nearest whole number, halves away from zero, no separators,
// never "-0"; not finite reads as 0. Allocates nothing once `out` has room.
void AppendWhole(std::string& out, float value);

// Duration in seconds as "<h>h<mm>m", or "<h>h<mm>m<ss>s" with seconds. Without
// seconds the minutes are truncated; with seconds the whole duration is first
// rounded to whole seconds (half away from zero), so 59.6 s is "0h01m00s".
// Negative or NaN times read as 0.
std::string GetTimeStringFromFloat(float time, bool includeSecond);
