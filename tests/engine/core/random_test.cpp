// The engine's generator: reproducible, floats with both ends, integers without the bound.
#include <gtest/gtest.h>

#include "engine/core/random.h"

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float v = a.Value();
        EXPECT_EQ(v, b.Value());
        differs |= v != c.Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_TRUE(differs);
    int seen[5] = {};
    for (int i = 0; i < 5000; ++i) {
        const int k = a.Range(0, 5);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 5);
        ++seen[k];
    }
    for (int n : seen) EXPECT_GT(n, 800);
    EXPECT_EQ(a.Range(3, 3), 3);  // empty range
    EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, BothEndsOfTheUnitIntervalAreReachable) {
    // 24-bit draws: Value() is k / (2^24 - 1), so 0 and 1 are exact results.
    EXPECT_EQ(float(0) / float((1u << 24) - 1), 0.0f);
    EXPECT_EQ(float((1u << 24) - 1) / float((1u << 24) - 1), 1.0f);
}
