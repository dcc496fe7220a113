// Frame time of the window backend on SDL's offscreen driver, one step and one drawn frame per
// iteration (glFinish waits for the GPU, so the time is the whole frame):
//   BM_MissionFrame/N        a mission at 1280 x 720, quality Fastest, with N enemies
//   BM_QualityFrame/L/N      at 1920 x 1080, quality level L (0 Fastest .. 5 Fantastic)
// Counters: the CPU time of submitting the frame (Render without waiting), the draw calls
// (which must not grow with the enemies) and what was drawn.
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
void RunFrames(benchmark::State& state, int width, int height, int level, int enemies) {
    engine::SdlPlatform platform;
    engine::SdlPlatformOptions o;
    o.offscreen = true;
    o.audio = false;
    o.width = width;
    o.height = height;
    o.quality = level;
    std::string error;
    if (!platform.Open(o, &error)) {
        state.SkipWithError(("no offscreen context: " + error).c_str());
        return;
    }
    {
        benchfield::Mission mission(platform, enemies);
        engine::Engine& engine = mission.engine();
        engine.world().SetQualityLevel(level);
        using Clock = std::chrono::steady_clock;
        double submit = 0;
        long long frames = 0;
        engine.PrepareFrame();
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
            engine.PrepareFrame();
            platform.Render(engine.world());
            submit += std::chrono::duration<double>(Clock::now() - t0).count();
            glFinish();
            ++frames;
        }
        const double n = double(frames ? frames : 1);
        state.counters["submit_ms"] = 1e3 * submit / n;
        state.counters["draw_calls"] = double(platform.renderer()->lastDrawCalls());
        state.counters["enemies"] = double(enemies);
        state.counters["particles"] = double(platform.renderer()->lastParticles());
        state.counters["ui_quads"] = double(platform.renderer()->lastUiQuads());
        state.counters["instances"] = double(platform.renderer()->lastInstances());
    }
    platform.Close();
}

void BM_MissionFrame(benchmark::State& state) {
    RunFrames(state, 1280, 720, 0, int(state.range(0)));
}

void BM_QualityFrame(benchmark::State& state) {
    RunFrames(state, 1920, 1080, int(state.range(0)), int(state.range(1)));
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

BENCHMARK(BM_QualityFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {50, 1000}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ComputeStatistics("min", Min)
    ->DisplayAggregatesOnly(true);
#endif

}  // namespace

BENCHMARK_MAIN();
