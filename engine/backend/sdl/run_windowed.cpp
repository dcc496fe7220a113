// The window's main loop.
#include "engine/backend/sdl/run_windowed.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/backend/sdl/sdl_platform.h"
#include "engine/backend/shared/frame_clock.h"
#include "engine/backend/shared/gles_renderer.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {

// The frame-time overlay: the mean over the last half second of the whole frame, of the CPU
// time spent stepping and submitting the draw, and the draw calls of the last frame.
class FrameStats {
  public:
    // Takes seconds; the sums grow until Line turns them into means and clears them.
    void Add(double frame, double steps, double submit) {
        frame_ += frame, steps_ += steps, submit_ += submit, ++frames_;
    }
    // The line to show, refreshed every half second.
    const std::string& Line(double now, int drawCalls, const std::function<std::string()>& extra) {
        // The frame count check keeps the means below from dividing by zero; until the first
        // refresh the line stays "...".
        if (now - since_ >= 0.5 && frames_ > 0) {
            char buf[160];
            // Seconds become mean milliseconds: 30 frames adding up to 0.5 s show as 1e3 * 0.5 /
            // 30 = 16.67 ms/frame.
            std::snprintf(buf, sizeof buf, "%.2f ms/frame  steps %.2f ms  submit %.2f ms  %d draws",
                          1e3 * frame_ / frames_, 1e3 * steps_ / frames_, 1e3 * submit_ / frames_,
                          drawCalls);
            line_ = buf;
            if (extra) line_ += "  " + extra();
            frame_ = steps_ = submit_ = 0;
            frames_ = 0;
            since_ = now;
        }
        return line_;
    }

  private:
    double frame_ = 0, steps_ = 0, submit_ = 0, since_ = 0;
    int frames_ = 0;
    std::string line_ = "...";
};

}  // namespace

int RunWindowed(Engine& engine, SdlPlatform& platform, std::function<std::string()> overlayExtra) {
    FrameClock clock(platform.RealTime());
    FrameStats stats;
    // Only the exact value "1" turns the overlay on here; F3 still toggles it later, in
    // PumpEvents.
    if (const char* on = std::getenv("FD_FRAME_STATS"); on && std::string_view(on) == "1")
        platform.SetFrameStats(true);
    double last = platform.RealTime();
    while (!platform.QuitRequested()) {
        platform.PumpEvents();
        const int steps = clock.Advance(platform.RealTime());
        const double stepsStart = platform.RealTime();
        // Quit is checked before each step, so a step that asks to quit is the last one run.
        for (int i = 0; i < steps && !platform.QuitRequested(); ++i) engine.Step();
        if (platform.QuitRequested()) break;
        GlesRenderer* renderer = platform.renderer();
        const double submitStart = platform.RealTime();
        // Set before Render, so the figures come from earlier frames; an empty string is passed
        // while the overlay is off.
        if (renderer)
            renderer->SetOverlay(
                platform.frameStats()
                    ? stats.Line(submitStart, renderer->lastDrawCalls(), overlayExtra)
                    : std::string());
        engine.PrepareFrame();
        platform.Render(engine.world());
        // Taken before Present, so waiting for vsync in the buffer swap counts towards the whole
        // frame but not towards submit.
        const double submitEnd = platform.RealTime();
        platform.Present();
        const double now = platform.RealTime();
        // The frame time runs from the end of one Present to the next, so it includes event
        // pumping and the swap.
        stats.Add(now - last, submitStart - stepsStart, submitEnd - submitStart);
        last = now;
    }
    return 0;
}

}  // namespace engine
