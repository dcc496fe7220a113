// Frame time of the window backend on SDL's offscreen driver: a mission at 1280 x 720 with
// 50 and 1,000 enemies, one step and one drawn frame per iteration (glFinish waits for the
// GPU, so the time is the whole frame). Counters: the CPU time of submitting the frame
// (Render without waiting) and the draw calls; these must not grow with the enemies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/mission_field.h"

#ifdef FD_HAVE_SDL_BACKEND
#include <GLES3/gl3.h>

#include "engine/backend/sdl/sdl_platform.h"
#include "engine/backend/shared/gles_renderer.h"
#endif

namespace {

#ifdef FD_HAVE_SDL_BACKEND
void BM_MissionFrame(benchmark::State& state) {
    engine::SdlPlatform platform;
    engine::SdlPlatformOptions o;
    o.offscreen = true;
    o.audio = false;
    o.width = 1280;
    o.height = 720;
    std::string error;
    if (!platform.Open(o, &error)) {
        state.SkipWithError(("no offscreen context: " + error).c_str());
        return;
    }
    {
        benchfield::Mission mission(platform, int(state.range(0)));
        engine::Engine& engine = mission.engine();
        using Clock = std::chrono::steady_clock;
        double submit = 0;
        long long frames = 0;
        platform.Render(engine.world());  // warm: meshes uploaded, buffers grown
        glFinish();
        for (auto _ : state) {
            if (frames % benchfield::kTopUpEvery == 0) {
                state.PauseTiming();
                mission.TopUp();
                state.ResumeTiming();
            }
            engine.Step();
            const auto t0 = Clock::now();
            platform.Render(engine.world());
            submit += std::chrono::duration<double>(Clock::now() - t0).count();
            glFinish();
            ++frames;
        }
        const double n = double(frames ? frames : 1);
        state.counters["submit_ms"] = 1e3 * submit / n;
        state.counters["draw_calls"] = double(platform.renderer()->lastDrawCalls());
        state.counters["enemies"] = double(state.range(0));
        state.counters["particles"] = double(platform.renderer()->lastParticles());
        state.counters["ui_quads"] = double(platform.renderer()->lastUiQuads());
        state.counters["instances"] = double(platform.renderer()->lastInstances());
    }
    platform.Close();
}

double Min(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_MissionFrame)
    ->Arg(50)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->DisplayAggregatesOnly(true);
#endif

}  // namespace

BENCHMARK_MAIN();
