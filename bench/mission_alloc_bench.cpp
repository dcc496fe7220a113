// Heap allocations of a whole 100-wave mission after its first step: a tower that cannot
// fall plays waves 1 to 100 of the scene "Game" as the director spawns them (no top-ups).
// Every pool and buffer grows while the mission runs, so the count is what a long mission
// still allocates; the objects the pools make are counted too (allocations, and of those,
// objects_made: the game objects built during the run).
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/mission_field.h"
#include "engine/backend/headless/headless_platform.h"

namespace {

void BM_HundredWaveMission(benchmark::State& state) {
    for (auto _ : state) {
        engine::HeadlessPlatform platform;
        engine::Engine engine(platform, 1);
        engine::Log::SetQuiet(true);
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kStartupScene);
        engine.Step();
        TheTower& tower = *TheTower::Instance;
        for (int s = 0; s < kStatCount; ++s)
            tower.TowerStats[size_t(s)] = StatsHelper::Instance->GetStatMaxLevel(Stat(s));
        tower.TowerStats[Index(Stat::Range)] = 0;
        tower.TowerStats[Index(Stat::Firewall)] = 0;
        tower.StartingLevel = 0;
        engine.LoadScene("Game");
        engine.Step();
        engine.world().CreateObject("KeepStanding").AddComponent<benchfield::KeepStanding>();
        engine.Step();  // the mission's first step
        const long long before = benchalloc::Count();
        const size_t objectsBefore = engine.world().objects().size();
        long long steps = 0;
        // Two hours of game time at most: a wave that never ends is reported, not waited on.
        while (GameManager::Instance && GameManager::Instance->currentWave <= 100 &&
               steps < 60LL * 60 * 120) {
            for (auto& n : TheTower::Instance->Loots) n = 0;  // sold, as a player would
            engine.Step();
            ++steps;
        }
        state.counters["allocations"] = double(benchalloc::Count() - before);
        state.counters["objects_made"] =
            double(engine.world().objects().size()) - double(objectsBefore);
        state.counters["steps"] = double(steps);
        state.counters["last_wave"] =
            GameManager::Instance ? GameManager::Instance->currentWave : -1;
    }
}

BENCHMARK(BM_HundredWaveMission)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
