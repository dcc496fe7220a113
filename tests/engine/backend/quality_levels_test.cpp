// What each quality level draws: every level differs from the one below it and costs more;
// glow starts at Good; Fastest draws at least as little as it always has.
#include <gtest/gtest.h>

#include "engine/backend/shared/quality.h"
#include "engine/render/particle_system.h"

namespace {

using engine::QualityForLevel;

bool Same(const engine::QualitySettings& a, const engine::QualitySettings& b) {
    return a.msaaSamples == b.msaaSamples && a.resolutionScale == b.resolutionScale &&
           a.coarseMeshes == b.coarseMeshes && a.rimLight == b.rimLight &&
           a.glowDivisor == b.glowDivisor && a.glowBlurs == b.glowBlurs &&
           a.glowStrength == b.glowStrength;
}

TEST(QualityLevels, EveryLevelDrawsSomethingTheOneBelowDoesNot) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        const auto lower = QualityForLevel(level - 1), q = QualityForLevel(level);
        EXPECT_FALSE(Same(lower, q));
        EXPECT_GE(q.resolutionScale, lower.resolutionScale);
        EXPECT_GE(q.msaaSamples, lower.msaaSamples);
        EXPECT_GE(engine::ParticleScaleForLevel(level), engine::ParticleScaleForLevel(level - 1));
        // Glow from Good (3) up, never below.
        EXPECT_EQ(q.glowDivisor > 0, level >= 3);
        if (lower.glowDivisor > 0) {
            // A finer or wider glow than the level below.
            EXPECT_TRUE(q.glowDivisor < lower.glowDivisor || q.glowBlurs > lower.glowBlurs);
        }
    }
    // Fastest: half resolution, no multisampling, no glow, coarse crowds, the fewest particles.
    const auto fastest = QualityForLevel(0);
    EXPECT_EQ(fastest.resolutionScale, 0.5f);
    EXPECT_EQ(fastest.msaaSamples, 0);
    EXPECT_EQ(fastest.glowDivisor, 0);
    EXPECT_TRUE(fastest.coarseMeshes);
    EXPECT_EQ(engine::ParticleScaleForLevel(0), 0.25f);
    // Out of range clamps.
    EXPECT_TRUE(Same(QualityForLevel(-3), fastest));
    EXPECT_TRUE(Same(QualityForLevel(9), QualityForLevel(5)));
}

}  // namespace
