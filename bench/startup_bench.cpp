// Start-up: headless, from nothing to the first step of a mission, through the title screen
// and the hub as --simulate walks them (a fresh data folder each time); and the window's
// start to its first drawn frame on SDL's offscreen driver. The first start of the process
// is also reported on its own ("cold_ms"): it is the one that builds what a run keeps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "app/options.h"
#include "app/scripted_player.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/core/log.h"
#include "game/mission/game_manager.h"
#include "game/progress/the_tower.h"

#ifdef FD_HAVE_SDL_BACKEND
#include <GLES3/gl3.h>

#include "engine/backend/sdl/sdl_platform.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

std::string FreshDataDir() {
    static int n = 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("fd-startup-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// One headless start; false when a screen on the way never came.
bool StartToFirstMissionStep() {
    const std::string dir = FreshDataDir();
    bool ok = false;
    {
        engine::HeadlessPlatform platform;
        app::Options options;
        options.mode = app::Mode::Simulate;
        options.strategy = "greedy";
        app::GameApp game(platform, options, dir);
        std::string error;
        if (game.Boot(&error)) {
            engine::Engine& engine = game.engine();
            for (int i = 0;
                 i < 10 && !(TheTower::Instance && engine.world().activeScene() == "Menu"); ++i)
                engine.Step();
            app::ScriptedPlayer player(engine, platform, *app::FindPlayer("greedy"));
            ok = player.WaitForTitleMenu() && player.PlayFromTitle() &&
                 player.StartMissionFromHub("Easy") && GameManager::Instance;
            if (ok) engine.Step();  // the first mission step
        }
    }
    std::filesystem::remove_all(dir);
    return ok;
}

double Min(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

double cold = -1;  // ms of the first start in this process

void BM_HeadlessStart(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    if (cold < 0) {
        const auto t0 = Clock::now();
        if (!StartToFirstMissionStep()) {
            state.SkipWithError("the start did not reach a mission");
            return;
        }
        cold = 1e3 * std::chrono::duration<double>(Clock::now() - t0).count();
    }
    for (auto _ : state)
        if (!StartToFirstMissionStep()) {
            state.SkipWithError("the start did not reach a mission");
            return;
        }
    state.counters["cold_ms"] = cold;
}
BENCHMARK(BM_HeadlessStart)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->DisplayAggregatesOnly(true);

#ifdef FD_HAVE_SDL_BACKEND
// Opening the window and its context, building the game on it and drawing its first frame.
// The data folder is fresh each time but its cache stays, as between two runs of the game.
void BM_WindowStartToFirstFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    static const std::string cache = FreshDataDir();
    for (auto _ : state) {
        const std::string dir = FreshDataDir();
        {
            engine::SdlPlatform platform;
            engine::SdlPlatformOptions o;
            o.offscreen = true;
            o.audio = false;
            o.cacheDir = cache;
            std::string error;
            if (!platform.Open(o, &error)) {
                state.SkipWithError(("no offscreen context: " + error).c_str());
                return;
            }
            {
                app::Options options;
                app::GameApp game(platform, options, dir);
                if (!game.Boot(&error)) {
                    state.SkipWithError(error.c_str());
                    return;
                }
                game.engine().Step();
                game.engine().PrepareFrame();
                platform.Render(game.engine().world());
                glFinish();
            }
            platform.Close();
        }
        std::filesystem::remove_all(dir);
    }
}
BENCHMARK(BM_WindowStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->DisplayAggregatesOnly(true);
#endif

}  // namespace

BENCHMARK_MAIN();
