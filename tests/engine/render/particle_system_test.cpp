// ParticleSystem: the emission cycle, the fixed buffer and the quality scale.
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "tests/engine/core/step_world.h"

namespace engine {
namespace {

// Runs one ParticleSystem at a time through fixed steps of a small world and checks its particle
// counts, playing and emitting flags and buffer address against hand-worked timings. Make adds the
// component between BeginBuild and EndBuild, and Step then drives the world with the fixture's
// render system handed to StepWorld. A new system holds no particles until its first Step, so a
// test can still move the object after Make. With 60 steps to a second, a time in seconds turns
// into a step count, such as 0.25 s into 15 steps.
class ParticleSystemTest : public ::testing::Test {
  protected:
    ParticleSystem& Make(const EmitterSettings& s) {
        world.BeginBuild();
        auto& ps = world.CreateObject("fx").AddComponent<ParticleSystem>(s);
        world.EndBuild();
        return ps;
    }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) enginetest::StepWorld(world, {.render = &rs});
    }

    World world;
    RenderSystem rs{world};
};

TEST_F(ParticleSystemTest, BurstThenRateUntilTheCycleEnds) {
    auto& ps = Make({.rate = 30, .burst = 5, .lifetime = 10, .duration = 1, .maxParticles = 100});
    EXPECT_FALSE(ps.isPlaying());  // plays when it starts, once the scene is complete
    Step();
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 5);  // the burst; a step's rate is half a particle
    Step(59);
    // 60 steps at 30 per second add about 30 to the burst; the tolerance of one allows for the
    // fraction left over where the cycle ends.
    EXPECT_NEAR(ps.particleCount(), 5 + 30, 1);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());  // its particles still live
    const int count = ps.particleCount();
    Step(60);
    EXPECT_EQ(ps.particleCount(), count);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndParticlesDieAfterTheirLifetime) {
    auto& ps = Make({.rate = 60,
                     .lifetime = 0.5f,
                     .startColor = {1, 0, 0, 1},
                     .endColor = {0, 0, 1, 0},
                     .duration = 0,
                     .maxParticles = 500});
    Step(120);  // endless: emits until stopped; half a second's worth alive at once
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    Step(15);
    ASSERT_GT(ps.particleCount(), 0);
    for (const Particle& p : ps.particles()) {  // colour follows age
        const float t = p.age / p.lifetime;
        EXPECT_NEAR(p.color.x, 1 - t, 1e-5f);
        EXPECT_NEAR(p.color.w, 1 - t, 1e-5f);
    }
    // With the 15 steps above this makes 31 since Stop, one more than the 30 steps of a 0.5 s
    // lifetime, so even the youngest particle has expired.
    Step(16);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsPlayingWhenItsLastParticleDies) {
    auto& ps = Make({.rate = 0, .burst = 3, .lifetime = 0.25f, .duration = 0.1f});
    Step();
    EXPECT_EQ(ps.particleCount(), 3);
    // The burst is born in step 1 and does not age there, so step 15 leaves it 14/60 s old, just
    // under its 0.25 s.
    Step(14);
    EXPECT_TRUE(ps.isPlaying());
    Step();  // 0.25 s old
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, LoopingSystemBurstsEveryCycle) {
    auto& ps = Make({.rate = 0, .burst = 4, .lifetime = 100, .duration = 0.5f, .loop = true});
    Step(30 * 3 + 1);  // cycles start at steps 1, 31, 61 and 91
    EXPECT_EQ(ps.particleCount(), 16);
    EXPECT_TRUE(ps.isEmitting());
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsForPlay) {
    auto& ps = Make({.burst = 2, .playOnAwake = false});
    Step(5);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    ps.Play();
    Step();
    EXPECT_EQ(ps.particleCount(), 2);
}

TEST_F(ParticleSystemTest, ParticlesLeaveFromTheShapeAtStartSpeed) {
    auto& ps =
        Make({.rate = 0, .burst = 50, .startSpeed = 2, .startSize = 0.3f, .shapeRadius = 0.5f});
    // Moved after Make but before the first step: the burst is emitted in that step and so leaves
    // from the new position.
    ps.transform().SetPosition({10, 0, 0});
    Step();
    ASSERT_EQ(ps.particleCount(), 50);
    for (const Particle& p : ps.particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 2, 1e-5f);
        EXPECT_LE(glm::distance(p.position, Vec3(10, 0, 0)), 0.5f + 1e-5f);
        EXPECT_EQ(p.size, 0.3f);
    }
}

TEST_F(ParticleSystemTest, BufferIsFixedAndScaledByQuality) {
    auto& ps =
        Make({.rate = 600, .burst = 1000, .lifetime = 0.5f, .duration = 0, .maxParticles = 40});
    Step();
    EXPECT_EQ(ps.particleCount(), 40);
    const Particle* buffer = ps.particles().data();
    for (int i = 0; i < 200; ++i) {  // particles die and are replaced: the buffer never moves
        Step();
        EXPECT_LE(ps.particleCount(), 40);
        EXPECT_EQ(ps.particles().data(), buffer);
    }

    // The budget follows the world's own quality level.
    world.SetQualityLevel(0);
    // Level 0 gives a quarter of maxParticles and level 1 half: 40 becomes 10, then 20. At 600 per
    // second ten particles can be born each step, so the larger budget refills quickly.
    EXPECT_EQ(ps.capacity(), 10);
    Step();
    EXPECT_EQ(ps.particleCount(), 10);
    world.SetQualityLevel(1);
    Step(30);
    EXPECT_EQ(ps.particleCount(), 20);
    EXPECT_EQ(ps.particles().data(), buffer);  // shrinking and growing back keeps the buffer
}

// The level sets how many particles a burst and a rate make, not only the buffer.
TEST_F(ParticleSystemTest, BurstAndRateFollowTheQualityLevel) {
    struct Case {
        int level, burst, perSecond;
    };
    for (const Case& c : {Case{0, 5, 10}, Case{1, 10, 20}, Case{2, 15, 30}, Case{3, 20, 40},
                          Case{4, 30, 60}, Case{5, 40, 80}}) {
        SCOPED_TRACE(c.level);
        world.SetQualityLevel(c.level);
        auto& bursts =
            Make({.rate = 0, .burst = 20, .lifetime = 5, .duration = 5, .maxParticles = 1000});
        auto& stream = Make({.rate = 40, .lifetime = 5, .duration = 0, .maxParticles = 1000});
        Step(60);
        EXPECT_EQ(bursts.particleCount(), c.burst);
        EXPECT_NEAR(stream.particleCount(), c.perSecond, 1);
        bursts.gameObject().SetActive(false);
        stream.gameObject().SetActive(false);
    }
    // A burst of one keeps its particle at the lowest level.
    world.SetQualityLevel(0);
    auto& one = Make({.rate = 0, .burst = 1, .lifetime = 5, .duration = 5});
    Step();
    EXPECT_EQ(one.particleCount(), 1);
}

TEST_F(ParticleSystemTest, SwitchedOffSystemsAreClearedAndNotSimulated) {
    auto& ps = Make({.rate = 60, .lifetime = 5, .duration = 0});
    Step(10);
    ASSERT_GT(ps.particleCount(), 0);
    ps.gameObject().SetActive(false);
    // Cleared by SetActive itself, with no step in between.
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    Step(10);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.gameObject().SetActive(true);  // plays again, as a pooled effect should
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, EffectsNeverDrawFromTheGameGenerator) {
    Make({.rate = 100, .burst = 20, .lifetime = 1, .duration = 0, .shapeRadius = 1});
    // A copy, not a reference: it keeps the present state while the world steps, so a draw from
    // the game's generator by the effect would put the two out of line.
    Random expected = world.random();
    Step(30);
    EXPECT_EQ(world.random().NextU32(), expected.NextU32());
}

}  // namespace
}  // namespace engine
