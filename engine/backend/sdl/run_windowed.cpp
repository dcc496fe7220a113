// The window's main loop.
#include "engine/backend/sdl/run_windowed.h"

#include "engine/backend/sdl/frame_clock.h"
#include "engine/backend/sdl/quality.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"

namespace engine {

int RunWindowed(Engine& engine, SdlPlatform& platform) {
    FrameClock clock(platform.RealTime());
    while (!platform.QuitRequested()) {
        platform.PumpEvents();
        const int steps = clock.Advance(platform.RealTime());
        // Before the steps, so particles emitted in them already keep to the level's budget.
        ParticleSystem::SetQualityScale(
            QualityForLevel(engine.world().qualityLevel()).particleScale);
        for (int i = 0; i < steps && !platform.QuitRequested(); ++i) engine.Step();
        if (platform.QuitRequested()) break;
        platform.Render(engine.world());
        platform.Present();
    }
    return 0;
}

}  // namespace engine
