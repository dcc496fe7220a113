// SdlPlatform and RunWindowed on the offscreen driver: events from SDL's queue to the steps.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/run_windowed.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "engine/runtime/engine.h"
#include "tests/ci_skip.h"

namespace enginetest {
namespace {

using engine::InputEvent;

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x, e.button.y = y;
    SDL_PushEvent(&e);
}
void PushKey(Uint32 type, SDL_Scancode sc, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// Writes "step:what" for every press and release a step sees.
struct PointerLog : engine::Component {
    std::vector<std::string>* log = nullptr;
    int step = 0;
    void Update() override {
        const engine::Input& in = *world().Get<engine::Input>();
        ++step;
        if (in.pointerPressed) log->push_back(std::to_string(step) + ":press");
        if (in.pointerReleased) log->push_back(std::to_string(step) + ":release");
    }
};

// An engine on the offscreen platform; skipped only where no GLES context can be made.
struct SdlPlatformEvents : ::testing::Test {
    void SetUp() override {
        engine::SdlPlatformOptions o;
        o.offscreen = true;
        o.width = 320;
        o.height = 180;
        std::string error;
        if (!platform_.Open(o, &error)) {
            if (error.rfind("renderer:", 0) == 0) FAIL() << error;
            FD_SKIP_OR_FAIL_UNDER_CI() << "no offscreen OpenGL ES 3.0 context here: " << error;
        }
        engine_ = std::make_unique<engine::Engine>(platform_);
    }
    engine::World& world() { return engine_->world(); }

    engine::SdlPlatform platform_;  // outlives the engine, whose sounds stop on it
    std::unique_ptr<engine::Engine> engine_;
};

// Two clicks queued in one frame reach two steps; closing the window ends the loop, and
// the engine's quit hooks have run by then.
TEST_F(SdlPlatformEvents, RunWindowedDeliversEachPressAndReleaseToOneStepUntilQuit) {
    std::vector<std::string> log;
    auto& rec = world().CreateObject("log").AddComponent<PointerLog>();
    rec.log = &log;
    int quitHooks = 0;
    engine_->AddQuitHook([&] { ++quitHooks; });

    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    PushMouse(SDL_MOUSEBUTTONUP, 10, 10);
    PushMouse(SDL_MOUSEBUTTONDOWN, 20, 20);
    PushMouse(SDL_MOUSEBUTTONUP, 20, 20);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    EXPECT_EQ(engine::RunWindowed(*engine_, platform_), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"1:press", "1:release", "2:press", "2:release"}));
    EXPECT_EQ(rec.step, 2);  // the step that read the quit was the last
    EXPECT_EQ(quitHooks, 1);
    EXPECT_EQ(engine_->input().pointerPosition, engine::Vec2(20, 20));
}

TEST_F(SdlPlatformEvents, FullscreenTogglesInTheBackendAndAltEnterStaysThere) {
    ASSERT_FALSE(platform_.Fullscreen());
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11);
    PushKey(SDL_KEYUP, SDL_SCANCODE_F11);
    platform_.PumpEvents();
    EXPECT_TRUE(platform_.Fullscreen());
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    platform_.PumpEvents();
    EXPECT_FALSE(platform_.Fullscreen());

    std::vector<InputEvent::Kind> kinds;
    InputEvent ev;
    while (platform_.PollEvent(ev)) {
        if (ev.kind == InputEvent::Kind::KeyDown || ev.kind == InputEvent::Kind::KeyUp) {
            EXPECT_EQ(ev.key, engine::Key::F11);
            kinds.push_back(ev.kind);
        }
    }
    EXPECT_EQ(kinds,
              (std::vector<InputEvent::Kind>{InputEvent::Kind::KeyDown, InputEvent::Kind::KeyUp}));
}

// Pointer motion between two steps is one move to the latest place, not a backlog.
TEST_F(SdlPlatformEvents, ConsecutiveMovesMerge) {
    for (int x = 0; x < 50; ++x) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x, e.motion.y = 7;
        SDL_PushEvent(&e);
    }
    PushMouse(SDL_MOUSEBUTTONDOWN, 49, 7);
    platform_.PumpEvents();
    std::vector<InputEvent> events;
    InputEvent ev;
    while (platform_.PollEvent(ev))
        if (ev.kind != InputEvent::Kind::Resize) events.push_back(ev);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::PointerMove);
    EXPECT_EQ(events[0].position, engine::Vec2(49, 7));
    EXPECT_EQ(events[1].kind, InputEvent::Kind::PointerDown);
}

// A controller's buttons and stick reach the engine as keys through the platform's queue.
TEST_F(SdlPlatformEvents, GamepadEventsArriveAsKeys) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = 30000;
    SDL_PushEvent(&e);
    platform_.PumpEvents();
    std::vector<engine::Key> down;
    InputEvent ev;
    while (platform_.PollEvent(ev))
        if (ev.kind == InputEvent::Kind::KeyDown) down.push_back(ev.key);
    EXPECT_EQ(down, (std::vector<engine::Key>{engine::Key::Enter, engine::Key::Down}));
}

}  // namespace
}  // namespace enginetest
