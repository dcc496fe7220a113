// The animation-frame loop.
#include "engine/backend/web/page_loop.h"

#include <emscripten.h>

#include <cstdio>

#include "engine/backend/web/web_platform.h"
#include "engine/runtime/engine.h"

namespace engine {

PageLoop::PageLoop(Engine& engine, WebPlatform& platform)
    : engine_(engine), platform_(platform), clock_(platform.RealTime()) {}

void PageLoop::Start(std::function<void()> afterFrame, std::function<void()> ended) {
    afterFrame_ = std::move(afterFrame);
    ended_ = std::move(ended);
    // Restarts the clock, so time spent between construction and Start is not owed as steps.
    clock_ = FrameClock(platform_.RealTime());
    // 0 frames per second: requestAnimationFrame; false: main() goes on and returns.
    emscripten_set_main_loop_arg(&PageLoop::Frame, this, 0, false);
}

// The browser loop holds a bare pointer to this object, which must therefore outlive the loop.
void PageLoop::Frame(void* self) {
    static_cast<PageLoop*>(self)->RunFrame();
}

void PageLoop::RunFrame() {
    if (platform_.hidden()) {
        wasHidden_ = true;
        // The callback also runs for a hidden frame, though nothing was stepped or drawn.
        if (afterFrame_) afterFrame_();
        return;
    }
    if (wasHidden_) {
        wasHidden_ = false;
        clock_ = FrameClock(platform_.RealTime());
    }
    const int owed = clock_.Advance(platform_.RealTime());
    // Quit is tested before each step: if the second of three owed steps quits, the third does not
    // run.
    for (int i = 0; i < owed && !platform_.QuitRequested(); ++i, ++steps_) engine_.Step();
    // The frame that quits is not drawn, and ended_ runs in place of afterFrame_.
    if (platform_.QuitRequested()) {
        emscripten_cancel_main_loop();
        if (ended_) ended_();
        return;
    }
    platform_.Render(engine_.world());
    if (++frames_ == 1) {
        std::printf("fd: first frame\n");
        std::fflush(stdout);
    }
    if (afterFrame_) afterFrame_();
}

}  // namespace engine
