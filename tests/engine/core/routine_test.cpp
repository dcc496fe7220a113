// Timed routines: engine-time waits, their place in the step, and their end.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/engine/core/recorder.h"

using engine::Routine;
using engine::World;

namespace {
// Set log before the first Update or Run, since both use the pointer without a check.
struct Waiter : engine::Component {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("Update"); }
    // The body runs up to its first wait by the time StartRoutine returns, so "begin" is logged
    // without a step.
    Routine Run() {
        log->push_back("begin");
        co_await engine::WaitSeconds{0.5f};
        log->push_back("after 0.5");
        co_await engine::NextStep{};
        log->push_back("next step");
    }
};
void Step(World& w) {
    enginetest::StepWorld(w);
}
}  // namespace

TEST(Routine, ResumesAfterTheUpdatesOfTheStepItsWaitEndsIn) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World w;
    auto& o = w.CreateObject("o");
    auto& c = o.AddComponent<Waiter>();
    c.log = &log;
    c.StartRoutine(c.Run());
    EXPECT_EQ(log, std::vector<std::string>{"begin"});
    // A step lasts 1/60 s, so 29 steps leave the 0.5 s wait one step short and the last entry is
    // still an Update.
    for (int i = 0; i < 29; ++i) Step(w);
    EXPECT_EQ(log.back(), "Update");
    log.clear();
    Step(w);  // 30 steps = 0.5 s
    // StepWorld calls UpdateAll before RunRoutines, so the step that ends the wait logs its Update
    // first.
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "after 0.5"}));
    log.clear();
    Step(w);
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "next step"}));
    // Running off the end of the body finishes the routine, and the world no longer counts it.
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST(Routine, StandsStillAtEngineTimeScaleZero) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World w;
    auto& c = w.CreateObject("o").AddComponent<Waiter>();
    c.log = &log;
    c.StartRoutine(c.Run());
    w.time().timeScale = 0;
    for (int i = 0; i < 100; ++i) Step(w);
    // The wait counts scaled engine time, so a hundred steps at scale 0 leave the routine pending.
    EXPECT_EQ(w.routineCount(), 1u);
    w.time().timeScale = 1;
    for (int i = 0; i < 30; ++i) Step(w);
    EXPECT_NE(std::find(log.begin(), log.end(), "after 0.5"), log.end());
}

TEST(Routine, EndsWhenItsObjectIsSwitchedOffOrDestroyed) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World w;
    auto& o = w.CreateObject("o");
    auto& c = o.AddComponent<Waiter>();
    c.log = &log;
    c.StartRoutine(c.Run());
    o.SetActive(false);
    o.SetActive(true);  // switching back on does not revive it
    // Sixty steps are 1 s, twice the wait, so a routine that had survived the switch would have
    // logged by now.
    for (int i = 0; i < 60; ++i) Step(w);
    EXPECT_EQ(std::count(log.begin(), log.end(), "after 0.5"), 0);
    EXPECT_EQ(w.routineCount(), 0u);

    auto& o2 = w.CreateObject("o2");
    auto& c2 = o2.AddComponent<Waiter>();
    c2.log = &log;
    c2.StartRoutine(c2.Run());
    // The destroy takes effect at the end of the next step, well before the 30 steps the wait
    // needs.
    w.Destroy(&o2);
    for (int i = 0; i < 60; ++i) Step(w);
    EXPECT_EQ(std::count(log.begin(), log.end(), "after 0.5"), 0);
}
