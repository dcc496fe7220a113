// The page's main loop, driven by the browser's animation frame: each frame runs the fixed
// 1/60 s steps owed (FrameClock) and draws once. A hidden page gets no frames and owes
// nothing: when it shows again the clock starts afresh, so no burst of catch-up steps runs.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/backend/shared/frame_clock.h"

namespace engine {

class Engine;
class WebPlatform;

class PageLoop {
  public:
    PageLoop(Engine& engine, WebPlatform& platform);
    // Starts the loop and returns at once. `afterFrame` runs after each drawn frame;
    // `ended` once the game has quit (the loop is stopped then).
    void Start(std::function<void()> afterFrame, std::function<void()> ended);

    uint64_t framesDrawn() const { return frames_; }
    uint64_t steps() const { return steps_; }

  private:
    static void Frame(void* self);
    void RunFrame();

    Engine& engine_;
    WebPlatform& platform_;
    FrameClock clock_;
    std::function<void()> afterFrame_;
    std::function<void()> ended_;
    uint64_t frames_ = 0;
    uint64_t steps_ = 0;
    bool wasHidden_ = false;
};

}  // namespace engine
