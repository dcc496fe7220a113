// Path tweens through the render system: arc length, easing, completion, replacement.
#include "engine/render/tween.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

// Moves objects along registered paths and compares their positions with values worked out by
// hand, mostly from the lane's 6 units of length. The fixture registers the lane in SetUp; a test
// starts a tween with MoveAlongPath, and Step then advances the render system directly, flushing
// requested destroys after each pass. Completion calls run inside that pass, so a call may start
// new tweens while others are being advanced. The last two tests need no fixture: one calls the
// free function without a render system, the other PointAlong alone.
constexpr float kStep = EngineTime::kFixedStep;

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        // The recent lines are shared by the whole process, so they are cleared here; otherwise
        // Log::Contains could find text left by an earlier test.
        Log::ClearRecent();
        // Two segments, 4 then 2 units long: the middle of the path by arc length is (3, 0, 0).
        rs.paths().Register("lane", {{0, 0, 0}, {4, 0, 0}, {4, 0, 2}});
    }
    void TearDown() override { Log::SetQuiet(false); }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            rs.Step(kStep);
            world.FlushDestroys();
        }
    }
    Vec3 Position() const { return mover.transform.position(); }
    // Distance travelled along the lane from its start.
    float Travelled() const {
        const Vec3 p = Position();
        // Valid only on the lane: past the corner x stays 4 and z counts, so (4, 0, 2) gives 6.
        return p.z > 0 ? 4 + p.z : p.x;
    }

    World world;
    RenderSystem rs{world};
    GameObject& mover = world.CreateObject("enemy");
};

TEST_F(TweenTest, InOutSineFollowsArcLengthWithASlowStart) {
    mover.transform.SetPosition({9, 9, 9});
    int done = 0;
    rs.MoveAlongPath(mover, "lane", 1, Ease::InOutSine, [&] { ++done; });
    EXPECT_EQ(Position(), Vec3(0, 0, 0));  // jumps to the start

    Step(6);  // 10% of the time
    EXPECT_GT(Travelled(), 0);
    EXPECT_LT(Travelled(), 0.6f);
    // Eased progress at 0.1 is about 0.024, so the object has gone about 0.15 units where an even
    // pace would give 0.6.
    EXPECT_NEAR(Travelled(), 6 * Evaluate(Ease::InOutSine, 0.1f), 1e-4f);
    Step(24);  // half time: half way
    EXPECT_NEAR(glm::distance(Position(), Vec3(3, 0, 0)), 0, 1e-4f);
    Step(15);  // 75%: on the second segment
    EXPECT_NEAR(Travelled(), 6 * (0.5f - 0.5f * std::cos(0.75f * 3.14159265f)), 1e-4f);
    EXPECT_GT(Position().z, 0);
    EXPECT_EQ(done, 0);

    Step(15);  // 60 steps of 1/60 s: done, exactly on the last point
    EXPECT_EQ(Position(), Vec3(4, 0, 2));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(rs.tweens().IsRunning(mover));
    Step(30);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, LinearMovesAtAnEvenPace) {
    rs.MoveAlongPath(mover, "lane", 2, Ease::Linear);
    Step(30);  // a quarter
    EXPECT_NEAR(Travelled(), 1.5f, 1e-4f);
    Step(60);  // three quarters
    EXPECT_NEAR(glm::distance(Position(), Vec3(4, 0, 0.5f)), 0, 1e-4f);
}

TEST_F(TweenTest, CompletionCanRestartTheTweenForAnEndlessLoop) {
    int laps = 0;
    // A named std::function rather than auto, since the lambda has to refer to itself to pass
    // itself on for the next lap.
    std::function<void()> lap = [&] {
        EXPECT_EQ(Position(), Vec3(4, 0, 2));  // the call sees the finished position
        ++laps;
        rs.MoveAlongPath(mover, "lane", 0.5f, Ease::Linear, lap);
    };
    rs.MoveAlongPath(mover, "lane", 0.5f, Ease::Linear, lap);
    Step(30);
    EXPECT_EQ(laps, 1);
    EXPECT_EQ(Position(), Vec3(0, 0, 0));  // already on the next lap
    EXPECT_TRUE(rs.tweens().IsRunning(mover));
    Step(15);
    EXPECT_NEAR(Travelled(), 3, 1e-4f);
    // This makes 120 steps in total, exactly four laps of 30: restarting from the call costs no
    // extra step, and the count of one shows that finished laps leave no tween behind.
    Step(75);
    EXPECT_EQ(laps, 4);
    EXPECT_EQ(rs.tweens().count(), 1u);
}

TEST_F(TweenTest, CompletionMayStartTweensOnOtherObjects) {
    std::vector<GameObject*> others;
    for (int i = 0; i < 8; ++i) others.push_back(&world.CreateObject("other"));
    rs.MoveAlongPath(mover, "lane", 0.1f, Ease::Linear, [&] {
        // Adds eight tweens while the pass that finished this one is still under way, so the pass
        // must cope with a set that grows.
        for (GameObject* o : others) rs.MoveAlongPath(*o, "lane", 1, Ease::Linear);
    });
    Step(6);
    EXPECT_EQ(rs.tweens().count(), 8u);
    // Started inside this step's pass: they wait for the next step.
    EXPECT_EQ(others[7]->transform.position(), Vec3(0, 0, 0));
    Step(30);
    EXPECT_NEAR(others[7]->transform.position().x, 3, 1e-4f);
}

TEST_F(TweenTest, NewTweenReplacesTheRunningOne) {
    rs.paths().Register("back", {{0, 0, 10}, {0, 0, 20}});
    bool firstDone = false, secondDone = false;
    rs.MoveAlongPath(mover, "lane", 1, Ease::Linear, [&] { firstDone = true; });
    Step(30);
    rs.MoveAlongPath(mover, "back", 1, Ease::Linear, [&] { secondDone = true; });
    EXPECT_EQ(rs.tweens().count(), 1u);
    // Now 90 steps since the first tween began, well past its 60, so its call would have run by
    // now had it still been active.
    Step(60);
    EXPECT_FALSE(firstDone);
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(Position(), Vec3(0, 0, 20));
}

TEST_F(TweenTest, DestroyedObjectEndsItsTweenSilently) {
    bool done = false;
    GameObject& doomed = world.CreateObject("doomed");
    rs.MoveAlongPath(doomed, "lane", 0.5f, Ease::Linear, [&] { done = true; });
    rs.MoveAlongPath(mover, "lane", 1, Ease::Linear);
    Step(10);
    world.Destroy(&doomed);
    // Long enough for both tweens to finish, so a flag still false means the destroy dropped the
    // call and did not merely delay it.
    Step(60);
    EXPECT_FALSE(done);
    EXPECT_EQ(rs.tweens().count(), 0u);
    EXPECT_EQ(Position(), Vec3(4, 0, 2));  // the other tween was not disturbed
}

TEST_F(TweenTest, StopEndsWithoutTheCall) {
    bool done = false;
    rs.MoveAlongPath(mover, "lane", 1, Ease::Linear, [&] { done = true; });
    Step(30);
    const Vec3 at = Position();
    rs.tweens().Stop(mover);
    Step(60);
    EXPECT_FALSE(done);
    EXPECT_EQ(Position(), at);
}

TEST_F(TweenTest, UnknownPathLogsAndDoesNothing) {
    mover.transform.SetPosition({1, 2, 3});
    bool done = false;
    MoveAlongPath(mover, "nowhere", 1, Ease::Linear, [&] { done = true; });
    Step(120);
    EXPECT_TRUE(Log::Contains("nowhere"));
    EXPECT_FALSE(done);
    EXPECT_EQ(Position(), Vec3(1, 2, 3));
    EXPECT_EQ(rs.tweens().count(), 0u);
}

TEST(PathTweens, FreeFunctionWithoutRenderSystemLogs) {
    Log::SetQuiet(true);
    Log::ClearRecent();
    World world;
    GameObject& o = world.CreateObject("lonely");
    MoveAlongPath(o, "lane", 1, Ease::Linear);
    EXPECT_TRUE(Log::Contains("no render system"));
    Log::SetQuiet(false);
}

TEST(PathTweens, PointAlongHandlesDegeneratePaths) {
    EXPECT_EQ(PointAlong({}, 0.5f), Vec3(0));
    EXPECT_EQ(PointAlong({{1, 1, 1}}, 0.5f), Vec3(1, 1, 1));
    // Repeated points take no length.
    EXPECT_EQ(PointAlong({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}, 0.5f), Vec3(1, 0, 0));
    // Progress beyond 1 stops at the last point instead of running on to x = 3.
    EXPECT_EQ(PointAlong({{0, 0, 0}, {2, 0, 0}}, 1.5f), Vec3(2, 0, 0));
}

}  // namespace
}  // namespace engine
