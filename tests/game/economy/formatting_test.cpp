// Display texts: short "k"/"m" numbers and hour-minute-second durations.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <limits>

#include "game/economy/formatting.h"

namespace {

struct IntCase {
    int32_t value;
    const char* text;
};

// Digits are cut, never rounded.
constexpr IntCase kIntCases[] = {
    {0, "0"},
    {75, "75"},
    {9999, "9999"},
    {10000, "10k"},
    {10999, "10k"},
    {999999, "999k"},
    {1000000, "1.00m"},
    {1234567, "1.23m"},
    {1009999, "1.00m"},
    {123456789, "123.45m"},
    {INT_MAX, "2147.48m"},
    {-50000, "-50000"},
    {-5000000, "-5000000"},
    {INT_MIN, "-2147483648"},
};

}  // namespace

TEST(ToReadable, IntegersShortenAboveTheThresholds) {
    for (const IntCase& c : kIntCases) EXPECT_EQ(ToReadable(c.value), c.text) << c.value;
}

TEST(ToReadable, WholeFloatsReadAsIntegers) {
    for (const IntCase& c : kIntCases) {
        const float f = float(c.value);
        // The comparison is in double, which holds every int32_t and float exactly; in float the
        // integer would be rounded too and the difference lost. INT_MAX becomes 2147483648 as a
        // float, so it is skipped.
        if (double(f) != double(c.value)) continue;  // not exactly representable
        EXPECT_EQ(ToReadable(f), ToReadable(c.value)) << c.value;
    }
}

TEST(ToReadable, FloatsUseTheGeneralFormWithoutLocale) {
    // A comma locale (where installed) must not leak into the text.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the returned string, so it is copied before the locale
    // changes.
    const std::string saved = old ? old : "C";
    // If this locale isn't installed, the call returns null and leaves the current one in place,
    // and the cases still run.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    struct Case {
        float value;
        const char* text;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The fraction counts when the form is chosen: 9999.5 is above 9999 and takes "k", cut to 9,
    // and 999999.5 takes "m", cut to 0.99, though the integer 999999 reads "999k". Infinity is
    // held to the largest 64-bit integer, 9223372036854775807, before the cut, and negative
    // infinity to the lowest finite float.
    const Case cases[] = {
        {12.5f, "12.5"},
        {0.06f, "0.06"},
        {0.25f, "0.25"},
        {1479.0f, "1479"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.123456789f, "0.1234568"},
        {9999.0f, "9999"},
        {-0.5f, "-0.5"},
        {-0.0f, "0"},
        {12345678.0f, "12.34m"},      // "%.7G" alone would give 1.234568E+07
        {-12345678.0f, "-12345678"},  // never shortened, never in exponent form
        {10000.0f, "10k"},
        {9999.5f, "9k"},  // fractional part dropped above the "k" threshold
        {12345.75f, "12k"},
        {999999.5f, "0.99m"},
        {1234567.5f, "1.23m"},
        {std::nanf(""), "0"},
        {inf, "9223372036854.77m"},
        {-inf, "-3.402823E+38"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToReadable(c.value), c.text) << c.value;

    // The locale belongs to the whole process, so later tests would inherit it. The checks above
    // are EXPECTs, which let a failing case still reach this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(TimeString, HoursMinutesAndRoundedSeconds) {
    struct Case {
        float seconds;
        bool includeSecond;
        const char* text;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Without seconds the duration is cut, so 59.6 stays "0h00m"; with them it rounds to 60 and
    // carries. Negative and NaN durations read as zero. Infinity stops at 2147483520, the largest
    // float below 2^31, which is 596523 hours and 12 minutes.
    const Case cases[] = {
        {3725.0f, false, "1h02m"},
        {3725.0f, true, "1h02m05s"},
        {45296.0f, true, "12h34m56s"},
        {45296.0f, false, "12h34m"},
        {0.0f, false, "0h00m"},
        {0.0f, true, "0h00m00s"},
        // With seconds the whole duration rounds first, so the carry reaches the minutes.
        {59.6f, true, "0h01m00s"},
        {59.6f, false, "0h00m"},
        {3599.5f, true, "1h00m00s"},
        {3599.9f, false, "0h59m"},
        // Half away from zero, not to even.
        {0.5f, true, "0h00m01s"},
        {2.5f, true, "0h00m03s"},
        {4.4f, true, "0h00m04s"},
        {360000.0f, false, "100h00m"},  // hours are never padded
        {-5.0f, true, "0h00m00s"},
        {-3725.0f, false, "0h00m"},
        {std::nanf(""), true, "0h00m00s"},
        {inf, true, "596523h12m00s"},  // saturates below 2^31 s
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTimeStringFromFloat(c.seconds, c.includeSecond), c.text)
            << c.seconds << (c.includeSecond ? " with seconds" : "");
}

// Infinity gives "0" here, unlike the two formatters above, which saturate.
TEST(AppendWhole, RoundsHalvesAwayFromZeroAndNeverShowsMinusZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {2.5f, "3"},  {-2.5f, "-3"},      {0.49f, "0"},         {-0.4f, "0"},
        {-0.0f, "0"}, {1e7f, "10000000"}, {std::nanf(""), "0"}, {inf, "0"},
    };
    for (const auto& c : cases) {
        // A fresh string with a prefix for each case shows that the text is added after what is
        // already there.
        std::string out = "hp ";
        AppendWhole(out, c.value);
        EXPECT_EQ(out, std::string("hp ") + c.text) << c.value;
    }
}
