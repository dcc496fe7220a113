// A float as general text (printf's "%.*g" in the C locale) and back, the same on every
// build: std::to_chars / std::from_chars where the library has them for floats, else (the
// page's libc++) snprintf and strtof, which the C standard defines to give the same digits
// and the same correctly rounded value. Reading reports out of range as from_chars does: a
// value too large for a float, or one that is not zero but rounds to zero.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

#if defined(__cpp_lib_to_chars)
#define FD_FLOAT_CHARCONV 1
#else
#define FD_FLOAT_CHARCONV 0
#endif

// The C library's forms, which the page uses; always built, so a test compares both.
inline char* FloatToGeneralPrintf(char* first, char* last, float v, int precision) {
    const int n = std::snprintf(first, size_t(last - first), "%.*g", precision, double(v));
    return n < 0 ? first : first + std::min<long>(n, long(last - first) - 1);
}

inline std::from_chars_result FloatFromGeneralStrtof(const char* first, const char* last,
                                                     float& value) {
    const std::string text(first, last);  // strtof wants the end marked
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    bool nonZero = false;
    for (const char* c = text.c_str(); c != end && *c != 'e' && *c != 'E'; ++c)
        nonZero |= *c >= '1' && *c <= '9';
    if (std::isinf(v) || (v == 0 && nonZero)) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

// Writes `v` with `precision` significant digits into [first, last); returns the end.
inline char* FloatToGeneral(char* first, char* last, float v, int precision) {
#if FD_FLOAT_CHARCONV
    return std::to_chars(first, last, v, std::chars_format::general, precision).ptr;
#else
    return FloatToGeneralPrintf(first, last, v, precision);
#endif
}

// Reads a whole float in general form from [first, last), as the save text normalises it
// (digits, one point, an exponent; no "+" in front, no spaces, no hex, "inf" or "nan").
inline std::from_chars_result FloatFromGeneral(const char* first, const char* last, float& value) {
#if FD_FLOAT_CHARCONV
    return std::from_chars(first, last, value, std::chars_format::general);
#else
    return FloatFromGeneralStrtof(first, last, value);
#endif
}

}  // namespace engine
