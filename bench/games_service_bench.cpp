// Main-thread cost of the local games service: the reports of a level-up at level 200 (every
// stat-level tier and the all-stats check) and a cloud save (open, then write). The database
// work runs on the service's worker thread; it is waited for outside the timed region.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/economy/stat_container.h"
#include "game/progress/the_tower.h"
#include "game/services/local_games_service.h"

namespace {

struct Service {
    std::filesystem::path folder;
    std::unique_ptr<LocalGamesService> service;

    explicit Service(const char* name) {
        engine::Log::SetQuiet(true);
        folder = std::filesystem::temp_directory_path() /
                 (std::string("fd-bench-") + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        service = std::make_unique<LocalGamesService>(folder.string(), "bench", false);
        service->SignIn(nullptr);
        service->Pump();
        GamesService::SetInstance(service.get());
    }
    ~Service() {
        GamesService::SetInstance(nullptr);
        service.reset();
        std::filesystem::remove_all(folder);
        engine::Log::SetQuiet(false);
    }
};

// The first level-up stores the achievements; later ones find them complete.
void BM_LevelUpAt200Reports(benchmark::State& state) {
    Service s("levelup");
    engine::World world;
    // A tower with every stat at 200, so the all-stats check reports too.
    TheTower& tower = world.CreateObject("Tower").AddComponent<TheTower>();
    tower.TowerStats.assign(kStatCount, 200);
    TheTower::Instance = &tower;
    for (auto _ : state) {
        ReportStatLevelAchievements(world, 200);
        state.PauseTiming();
        s.service->Pump();  // waits for the worker
        state.ResumeTiming();
    }
    TheTower::Instance = nullptr;
}
BENCHMARK(BM_LevelUpAt200Reports)->Unit(benchmark::kMicrosecond);

// A save the size of the game's (about 1 KB of text): the two calls and their answers.
void BM_CloudSave(benchmark::State& state) {
    Service s("cloudsave");
    const std::vector<uint8_t> bytes(1024, 'x');
    double played = 0;
    for (auto _ : state) {
        SavedGameHandle handle;
        s.service->OpenCloudSave("Vorn_Save",
                                 [&](SavedGameStatus, SavedGameHandle h) { handle = h; });
        state.PauseTiming();
        s.service->Pump();
        state.ResumeTiming();
        bool written = false;
        s.service->WriteCloudSave(handle, "Saved game", played += 1, bytes,
                                  [&](SavedGameStatus, SavedGameHandle) { written = true; });
        state.PauseTiming();
        s.service->Pump();
        state.ResumeTiming();
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_CloudSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
