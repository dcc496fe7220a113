// The one step and scenes, on the headless backend.
#include <gtest/gtest.h>

#include "engine/backend/headless/headless_platform.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "tests/engine/core/recorder.h"

using engine::Engine;
using engine::GameObject;
using engine::HeadlessPlatform;
using enginetest::Recorder;

namespace {
// A manager with the game's static-instance pattern.
struct Manager : engine::Component {
    static Manager* Instance;
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
Manager* Manager::Instance = nullptr;

struct Fixture : ::testing::Test {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    HeadlessPlatform platform;
    Engine engine{platform};
};
}  // namespace

TEST_F(Fixture, SceneLoadKeepsPersistentObjectsAndClearsInstances) {
    engine.RegisterScene("Boot", [&](Engine& e) {
        auto& keep = e.world().CreateObject("keep");
        keep.AddComponent<Recorder>(log);
        e.world().DontDestroyOnLoad(keep);
        e.world().CreateObject("manager").AddComponent<Manager>();
    });
    engine.RegisterScene(
        "Next", [&](Engine& e) { e.world().CreateObject("fresh").AddComponent<Recorder>(log); });
    engine.LoadSceneNow("Boot");
    ASSERT_NE(Manager::Instance, nullptr);
    engine.Step();
    engine.LoadScene("Next");
    EXPECT_EQ(engine.world().activeScene(), "Boot");  // deferred to the end of the step
    log.clear();
    engine.Step();
    EXPECT_EQ(engine.world().activeScene(), "Next");
    EXPECT_EQ(Manager::Instance, nullptr);
    EXPECT_NE(engine.world().Find("keep"), nullptr);
    EXPECT_EQ(engine.world().Find("manager"), nullptr);
    // keep updates, then the load: fresh awakes, both hear the load, fresh starts next step.
    EXPECT_EQ(log, (std::vector<std::string>{"keep.Update", "fresh.Awake", "fresh.OnEnable",
                                             "keep.Loaded:Next", "fresh.Loaded:Next"}));
    log.clear();
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"fresh.Start", "keep.Update", "fresh.Update"}));
}

TEST_F(Fixture, SceneLoadedHookRunsBeforeTheFirstUpdateInTheNewScene) {
    engine.RegisterScene(
        "A", [&](Engine& e) { e.world().CreateObject("a").AddComponent<Recorder>(log); });
    engine.AddSceneLoadedHook([&](std::string_view s) { log.push_back("hook:" + std::string(s)); });
    engine.LoadSceneNow("A");
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Loaded:A", "hook:A",
                                             "a.Start", "a.Update"}));
    engine.LoadScene("Unknown");  // logged, ignored
    EXPECT_FALSE(engine.sceneLoadPending());
}

TEST_F(Fixture, EachPressAndReleaseReachesExactlyOneStep) {
    platform.PressAt({10, 10});
    platform.ReleaseAt({10, 10});
    platform.PressAt({20, 20});
    platform.ReleaseAt({20, 20});
    engine.Step();
    EXPECT_TRUE(engine.input().pointerPressed);
    EXPECT_TRUE(engine.input().pointerReleased);
    EXPECT_EQ(engine.input().pointerPosition, engine::Vec2(10, 10));
    engine.Step();  // the second click was held back for this step
    EXPECT_TRUE(engine.input().pointerPressed);
    EXPECT_EQ(engine.input().pointerPosition, engine::Vec2(20, 20));
    engine.Step();
    EXPECT_FALSE(engine.input().pointerPressed);
    EXPECT_FALSE(engine.input().pointerReleased);
    EXPECT_TRUE(engine.input().PressedOnWorld() == false);
}

TEST_F(Fixture, StepAdvancesEngineTimeByAFixedSixtiethScaled) {
    engine.RunSteps(60);
    EXPECT_NEAR(engine.world().time().time, 1.0, 1e-9);
    engine.world().time().timeScale = 0;
    engine.RunSteps(60);
    EXPECT_NEAR(engine.world().time().time, 1.0, 1e-9);
    EXPECT_NEAR(engine.world().time().unscaledTime, 2.0, 1e-9);
    EXPECT_EQ(engine.world().time().frameCount, 120u);
}

TEST_F(Fixture, QuitSendsTheHookOnce) {
    engine.RegisterScene("A", [&](Engine& e) {
        struct Q : engine::Component {
            int* n;
            explicit Q(int* c) : n(c) {}
            void OnApplicationQuit() override { ++*n; }
        };
        static int quits;
        quits = 0;
        e.world().CreateObject("q").AddComponent<Q>(&quits);
        e.AddQuitHook([&] { log.push_back("quit"); });
    });
    engine.LoadSceneNow("A");
    engine.Quit();
    engine.Quit();
    EXPECT_TRUE(platform.QuitRequested());
    EXPECT_EQ(log, std::vector<std::string>{"quit"});
}

// A hidden page's save: every component's quit handler, the quit hooks not, and play goes on.
TEST_F(Fixture, TheQuitSaveRunsWithoutQuitting) {
    struct Q : engine::Component {
        int* n;
        explicit Q(int* c) : n(c) {}
        void OnApplicationQuit() override { ++*n; }
    };
    int quits = 0;
    engine.world().CreateObject("q").AddComponent<Q>(&quits);
    engine.AddQuitHook([&] { log.push_back("quit"); });
    engine.Step();
    engine.RunQuitSave();
    engine.RunQuitSave();
    EXPECT_EQ(quits, 2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(platform.QuitRequested());
    EXPECT_FALSE(engine.quitting());
    engine.RunSteps(3);
    EXPECT_EQ(engine.world().time().frameCount, 4u);
    engine.Quit();
    EXPECT_EQ(quits, 3);
    engine.RunQuitSave();  // once quit, the quit's own save was the last
    EXPECT_EQ(quits, 3);
}

// The UI is laid out when it is read, at most once per step, never by the step itself.
TEST_F(Fixture, UiIsLaidOutOnlyWhenReadAndOncePerStep) {
    auto& canvas = engine.world().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& label = engine.world().CreateObject("Label", &canvas);
    auto& rect = label.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {200, 100};
    engine::UiSystem& ui = engine.ui();
    engine.RunSteps(5);
    EXPECT_EQ(ui.layoutPass(), 0u);  // nobody read it
    EXPECT_FLOAT_EQ(rect.screenRect().width, 200);
    EXPECT_FLOAT_EQ(rect.screenRect().x, 860);
    EXPECT_EQ(ui.layoutPass(), 1u);  // the second read found it up to date
    rect.anchoredPosition = {100, 0};
    EXPECT_FLOAT_EQ(rect.screenRect().x, 860);  // the same step: the layout stands
    engine.Step();
    EXPECT_FLOAT_EQ(rect.screenRect().x, 960);  // a step later it shows
    EXPECT_EQ(ui.layoutPass(), 2u);
    label.SetActive(false);  // a change of the tree shows at once
    EXPECT_FALSE(rect.laidOut());
    platform.SetScreenSize({960, 540});
    label.SetActive(true);
    engine.Step();
    EXPECT_FLOAT_EQ(rect.screenRect().width, 100);  // half the screen, half the rect
}

// Focus keys go to the interface and not to the scene; Enter on the focus is a tap of one
// step, a second Enter waits for the next, and a held press is never cut short by one.
TEST_F(Fixture, FocusKeysTapOncePerStepAndOtherKeysReachTheScene) {
    auto& canvas = engine.world().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& o = engine.world().CreateObject("Play", &canvas);
    o.AddComponent<engine::RectTransform>().sizeDelta = {200, 100};
    o.AddComponent<engine::Image>();
    int clicks = 0;
    o.AddComponent<engine::Button>().AddListener([&clicks] { ++clicks; });
    const engine::Input& in = engine.input();
    using engine::Key;

    platform.KeyDown(Key::Tab);
    platform.KeyDown(Key::Enter);
    platform.KeyDown(Key::Enter);
    platform.KeyDown(Key::Escape);
    engine.Step();
    EXPECT_EQ(engine.ui().focused(), &o);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(in.focusKeyPressed);
    EXPECT_TRUE(in.pointerReleased && in.releaseOverUi);  // the tap, for the scene to see
    EXPECT_EQ(in.pointerPosition, engine::Vec2(960, 540));
    EXPECT_FALSE(in.KeyPressed(Key::Enter) || in.KeyPressed(Key::Tab));
    EXPECT_FALSE(in.KeyPressed(Key::Escape));  // still waiting behind the second Enter
    engine.Step();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(in.KeyPressed(Key::Escape));

    // The arrows left to the scene while the focus is hidden.
    engine.ui().HideFocus();
    engine.ui().arrowsShowFocus = false;
    platform.KeyDown(Key::Left);
    engine.Step();
    EXPECT_TRUE(in.KeyHeld(Key::Left));
    EXPECT_FALSE(in.focusKeyPressed);
    platform.KeyUp(Key::Left);

    // A press held down (which hides the focus); Enter shows it again but taps nothing.
    platform.PressAt({5, 5});
    platform.KeyDown(Key::Enter);
    platform.KeyDown(Key::Enter);
    engine.Step();
    engine.Step();
    EXPECT_TRUE(engine.ui().focusShown());
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(in.pointerHeld);
}

// Particles are only seen: where nothing is ever drawn they are not simulated.
TEST(EngineParticles, AreSimulatedOnlyWhereFramesAreDrawn) {
    for (const bool draws : {false, true}) {
        HeadlessPlatform platform;
        platform.drawsFrames = draws;
        Engine engine(platform);
        engine::EmitterSettings s;
        s.burst = 5;
        s.playOnAwake = true;
        auto& ps = engine.world().CreateObject("Sparks").AddComponent<engine::ParticleSystem>(s);
        engine.RunSteps(3);
        EXPECT_EQ(ps.particleCount() > 0, draws) << (draws ? "drawn" : "headless");
    }
}
