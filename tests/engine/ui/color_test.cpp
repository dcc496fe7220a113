// Colour conversions between bytes and floats, and interpolation.
#include "engine/ui/color.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// These tests pin down how colours convert between bytes and floats and how two colours are
// blended. Bytes are divided by 255, and the way back rounds to the nearest byte after limiting
// the range, so that all 256 values survive the round trip.
TEST(UiColor, FromBytesDividesBy255) {
    const Color c = Color::FromBytes(255, 235, 4);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 0.9215686f, 1e-7);
    EXPECT_NEAR(c.b, 0.0156863f, 1e-7);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_NEAR(Color::FromBytes(0, 0, 0, 128).a, 0.5019608f, 1e-7);
}

TEST(UiColor, ToBytesRoundTripsEveryChannelValue) {
    // The counter is an int because a uint8_t would wrap at 255 and never end the loop.
    for (int v = 0; v < 256; ++v) {
        const auto b = uint8_t(v);
        EXPECT_EQ(Color::FromBytes(b, b, b, b).ToBytes(), (Color32{b, b, b, b})) << v;
    }
}

TEST(UiColor, ToBytesRoundsAndClamps) {
    // 0.5 * 255 = 127.5 rounds up to 128, and 0.998 * 255 = 254.49 rounds down to 254.
    EXPECT_EQ((Color{0.5f, 1.5f, -0.2f, 0.998f}.ToBytes()), (Color32{128, 255, 0, 254}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN becomes 0.
    EXPECT_EQ((Color{nan, 0, 0, 1}.ToBytes()), (Color32{0, 0, 0, 255}));
}

TEST(UiColor, LerpClampsWhileLerpUnclampedExtrapolates) {
    const Color a{0, 0, 0, 0}, b{1, 0.5f, 0.25f, 1};
    struct Case {
        float t;
        float clamped;    // red of Lerp
        float unclamped;  // red of LerpUnclamped
    };
    // Red runs from 0 to 1, so the unclamped result equals t itself.
    for (const Case& c : {Case{-1, 0, -1}, Case{0, 0, 0}, Case{0.25f, 0.25f, 0.25f}, Case{1, 1, 1},
                          Case{2, 1, 2}}) {
        EXPECT_FLOAT_EQ(Color::Lerp(a, b, c.t).r, c.clamped) << c.t;
        EXPECT_FLOAT_EQ(Color::LerpUnclamped(a, b, c.t).r, c.unclamped) << c.t;
    }
    EXPECT_EQ(Color::Lerp(a, b, 0.5f), (Color{0.5f, 0.25f, 0.125f, 0.5f}));
}

}  // namespace
}  // namespace engine
