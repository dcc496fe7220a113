// Short number texts and duration texts; locale-free (std::to_chars only).
#include "game/economy/formatting.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/float_text.h"

namespace {

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
// Floats at or past this bound do not fit an int64.
constexpr float kInt64Bound = 9223372036854775808.0f;

void AppendInt(std::string& out, int64_t v) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

void AppendTwoDigits(std::string& out, int64_t v) {
    if (v < 10) out.push_back('0');
    AppendInt(out, v);
}

// Millions cut (not rounded) to two decimals: 123456789 -> "123.45m".
std::string Millions(int64_t v) {
    std::string out;
    AppendInt(out, v / 1000000);
    out.push_back('.');
    AppendTwoDigits(out, v / 10000 % 100);
    out.push_back('m');
    return out;
}

// Thousands cut: 999999 -> "999k".
std::string Thousands(int64_t v) {
    std::string out;
    AppendInt(out, v / 1000);
    out.push_back('k');
    return out;
}

std::string ReadableInteger(int64_t v) {
    if (v >= 1000000) return Millions(v);
    if (v >= 10000) return Thousands(v);
    std::string out;
    AppendInt(out, v);
    return out;
}

// The "%.7G" text of the C locale.
std::string GeneralText(float v) {
    char buf[32];
    const auto end = engine::FloatToGeneral(buf, buf + sizeof buf, v, 7);
    std::string out(buf, end);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

}  // namespace

std::string ToReadable(int32_t value) {
    return ReadableInteger(value);
}

std::string ToReadable(float value) {
    if (std::isnan(value)) return "0";
    if (value > 9999.0f) {
        // Above the "k" threshold the digits past the cut never show, so a
        // fractional part is dropped first (999999.5 -> "0.99m", 9999.5 -> "9k").
        const int64_t n = value >= kInt64Bound ? kInt64Max : static_cast<int64_t>(value);
        return value > 999999.0f ? Millions(n) : Thousands(n);
    }
    if (value == 0.0f) return "0";  // also -0
    // Whole numbers read as the integer overload reads them, even where "%.7G"
    // would switch to an exponent (-12345678).
    if (value >= -kInt64Bound && std::trunc(value) == value)
        return ReadableInteger(static_cast<int64_t>(value));
    if (std::isinf(value)) value = std::numeric_limits<float>::lowest();
    return GeneralText(value);
}

std::string GetTimeStringFromFloat(float time, bool includeSecond) {
    // Largest float below 2^31: keeps every conversion below in range.
    constexpr float kMaxSeconds = 2147483520.0f;
    if (!(time > 0.0f)) time = 0.0f;
    if (time > kMaxSeconds) time = kMaxSeconds;

    // Without seconds the duration truncates; with seconds it is rounded as a
    // whole first, so the carry reaches the minutes and hours.
    const int64_t total = includeSecond ? std::llround(time) : static_cast<int64_t>(time);
    std::string out;
    AppendInt(out, total / 3600);
    out.push_back('h');
    AppendTwoDigits(out, total % 3600 / 60);
    out.push_back('m');
    if (includeSecond) {
        AppendTwoDigits(out, total % 60);
        out.push_back('s');
    }
    return out;
}

void AppendWhole(std::string& out, float value) {
    double r = std::isfinite(value) ? std::round(double(value)) : 0.0;
    if (r == 0) r = 0;  // drops the sign of -0
    char buf[48];
    // A whole number in range prints as an integer, without printf's locale machinery.
    if (std::fabs(r) < 1e15) {
        out.append(buf, std::to_chars(buf, buf + sizeof buf, static_cast<long long>(r)).ptr);
        return;
    }
    const int n = std::snprintf(buf, sizeof buf, "%.0f", r);
    out.append(buf, size_t(n > 0 ? n : 0));
}
