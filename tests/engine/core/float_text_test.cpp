// The page writes and reads the save text's floats with printf and strtof, the desktop with
// std::to_chars and std::from_chars: both must give the same text and the same values.
#include "engine/core/float_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "engine/core/random.h"

namespace {

// Builds the string from the returned end pointer, as std::to_chars writes no terminating zero.
std::string Written(bool printf, float v, int precision) {
    char buf[48];
    char* end =
        printf ? engine::FloatToGeneralPrintf(buf, buf + sizeof buf, v, precision)
               : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision).ptr;
    return std::string(buf, end);
}

struct Read {
    std::errc ec;
    float value;
    long used;
};

Read ReadBack(bool strtof, const std::string& text) {
    // std::from_chars leaves the value untouched on failure, so -1 remains there; callers compare
    // values only when ec reports success.
    float v = -1;
    const char* first = text.data();
    const auto r = strtof ? engine::FloatFromGeneralStrtof(first, first + text.size(), v)
                          : std::from_chars(first, first + text.size(), v);
    return {r.ec, v, long(r.ptr - first)};
}

// Comparing bits tells 0 from -0, which == treats as equal.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST(FloatText, BothFormsWriteTheSameDigits) {
    // Several values sit where general notation changes form: the exponent form starts below 1e-4
    // or once the exponent reaches the precision. At precision 7, 9999999 stays plain and 10000000
    // becomes 1e+07.
    const float edges[] = {1,    12345678, 0.0001f,        0.00001f, 10000000,      9999999,
                           0.5f, 1.5e-45f, 1.1754944e-38f, -2.5f,    3.4028235e38f, 123.4567f,
                           1e-7f};
    for (float v : edges)
        for (int precision : {1, 6, 7, 9})
            EXPECT_EQ(Written(true, v, precision), Written(false, v, precision)) << v;
    engine::Random random(7);
    for (int i = 0; i < 200000; ++i) {
        // Random bits, rather than random values, spread the draws over all exponents and both
        // signs, subnormals included.
        uint32_t bits = random.NextU32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // About one pattern in 256 is an infinity or a NaN.
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(Written(true, v, 7), Written(false, v, 7)) << "bits " << bits;
    }
}

TEST(FloatText, BothFormsReadTheSameValuesAndRanges) {
    // Subnormals read; what rounds to zero or past the largest float is out of range.
    const char* texts[] = {"1",     "1.234568E+07", "0.0001", "1E-05",   "1e-40", "1.4e-45",
                           "7e-46", "1e-50",        "3.4e38", "3.5e38",  "0",     "0.000",
                           "-2.5",  "00012.50",     "1e+39",  "4.2E-39", "abc",   ""};
    for (const char* t : texts) {
        const Read a = ReadBack(true, t), b = ReadBack(false, t);
        EXPECT_EQ(a.ec, b.ec) << t;
        // The characters used must agree on failure too: an out-of-range number is still consumed,
        // while "abc" and "" consume nothing.
        EXPECT_EQ(a.used, b.used) << t;
        if (a.ec == std::errc()) {
            EXPECT_EQ(Bits(a.value), Bits(b.value)) << t;
        }
    }
    engine::Random random(11);
    for (int i = 0; i < 200000; ++i) {
        uint32_t bits = random.NextU32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        const std::string text = Written(false, v, 9);  // nine digits name every float
        const Read a = ReadBack(true, text), b = ReadBack(false, text);
        ASSERT_EQ(a.ec, b.ec) << text;
        ASSERT_EQ(Bits(a.value), Bits(b.value)) << text;
        // Agreement alone would miss an error both readers share, so the result is also held
        // against the float the text came from.
        ASSERT_EQ(Bits(a.value), Bits(v)) << text;
    }
}

}  // namespace
