// FrameClock: how many fixed steps each displayed frame runs.
#include "engine/backend/shared/frame_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr double kStep = 1.0 / 60.0;

// Steps per frame for frames of the given lengths, starting at real time 10 s.
std::vector<int> StepsFor(const std::vector<double>& frames) {
    double now = 10;
    FrameClock clock(now);
    std::vector<int> steps;
    // Advance takes the absolute time, not the frame's length: `now += f` moves the time on and
    // passes the new value.
    for (double f : frames) steps.push_back(clock.Advance(now += f));
    return steps;
}

int Total(const std::vector<int>& steps) {
    int n = 0;
    for (int s : steps) n += s;
    return n;
}

TEST(FrameClock, A60HzDisplayWithTimerJitterRunsOneStepEveryFrame) {
    std::vector<double> frames;
    // Even frames are 0.3 ms short and odd ones 0.3 ms long, so each pair spans exactly two steps.
    // The first frame is already short of a full step and must still run one.
    for (int i = 0; i < 120; ++i) frames.push_back(kStep + (i % 2 ? 0.0003 : -0.0003));
    EXPECT_EQ(StepsFor(frames), std::vector<int>(120, 1));
}

TEST(FrameClock, StepsFollowRealTimeAtOtherRates) {
    struct Case {
        double hz;
        int frames;
        int steps;
    };
    for (const Case& c :
         {Case{144, 144, 60}, Case{30, 30, 60}, Case{75, 75, 60}, Case{20, 20, 60}}) {
        SCOPED_TRACE(c.hz);
        const std::vector<int> steps = StepsFor(std::vector<double>(size_t(c.frames), 1.0 / c.hz));
        // Each case lasts one second, hence 60 steps; the tolerance of one allows for a step not
        // yet due when the frames end.
        EXPECT_NEAR(Total(steps), c.steps, 1);
        for (int s : steps) EXPECT_LE(s, FrameClock::kMaxSteps);
    }
}

TEST(FrameClock, AStallRunsAtMostEightStepsAndDropsTheRest) {
    // Two seconds are worth 120 steps. The single steps afterwards show that the excess is not
    // carried over.
    const std::vector<int> steps = StepsFor({kStep, 2.0, kStep, kStep});
    EXPECT_EQ(steps, (std::vector<int>{1, FrameClock::kMaxSteps, 1, 1}));
}

TEST(FrameClock, AClockThatGoesBackRunsNothing) {
    double now = 5;
    FrameClock clock(now);
    EXPECT_EQ(clock.Advance(now - 1), 0);
    // The earlier time has become the new base: measured from 5, this call would still lie in the
    // past and run nothing.
    EXPECT_EQ(clock.Advance(now - 1 + kStep), 1);
}

}  // namespace
}  // namespace engine
