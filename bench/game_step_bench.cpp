// Cost of one step of the mission scene "Game" at wave 100 with the field full: 50 enemies
// (the wave's size) and 1,000, with their shots and combat texts; and the heap allocations
// a warm step makes (counters; they should be 0 once the pools have grown).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/alloc_counter.h"
#include "engine/audio/audio_system.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/combat_text_manager.h"
#include "game/mission/enemy.h"
#include "game/mission/game_manager.h"
#include "game/mission/mission_pool.h"
#include "game/mission/projectile.h"
#include "game/mission/spawn_manager.h"
#include "game/progress/the_tower.h"
#include "game/scenes/scenes.h"

namespace {

// Steps between two top-ups of the field, which run outside the timed region.
constexpr int kTopUpEvery = 30;
// An enemy that has stood at the tower this long past its walk goes back to the circle, so
// the field stays spread as in a long wave instead of piling up at the tower.
constexpr float kStandAtTower = 0.2f;  // of its walk time

// Keeps the tower standing whatever hits it, so the mission never ends: it runs after the
// tower's own step (and its regeneration cap) and before every enemy's.
class KeepStanding : public engine::Component {
  public:
    void Update() override { TheTower::Instance->Hitpoint = 1e6f; }
};

class Mission {
  public:
    explicit Mission(int enemies) : enemies_(enemies) {
        engine::Log::SetQuiet(true);
        RegisterGameScenes(engine_);
        engine_.LoadSceneNow(kStartupScene);
        engine_.Step();
        TheTower& tower = *TheTower::Instance;
        // A tower that shoots as fast and as hard as it can. Range and Firewall stay at 0: a
        // taller or wider tower keeps its shots in the air for seconds.
        for (int s = 0; s < kStatCount; ++s)
            tower.TowerStats[size_t(s)] = StatsHelper::Instance->GetStatMaxLevel(Stat(s));
        tower.TowerStats[Index(Stat::Range)] = 0;
        tower.TowerStats[Index(Stat::Firewall)] = 0;
        tower.StartingLevel = 100;
        engine_.LoadScene("Game");
        engine_.Step();
        engine_.world().CreateObject("KeepStanding").AddComponent<KeepStanding>();
        engine_.Step();
        // Warm: the wave's own spawns all out, the field filled, and long enough for every pool
        // (enemies, shots, impacts, combat texts) and buffer to reach its working size.
        while (!GameManager::Instance->Spawning().empty()) Run(1);
        Run(3600);
    }

    engine::Engine& engine() { return engine_; }

    // Keeps the field full: fallen enemies come back through the spawner, and those that have
    // stood at the tower long enough walk in again from the circle.
    void TopUp() {
        SpawnManager& spawner = *SpawnManager::Instance;
        engine::Random& random = engine_.world().random();
        int living = 0;
        for (Enemy* e : spawner.enemiesPool()) {
            if (!e->isAlive) continue;
            ++living;
            if (e->transition() < 1 + kStandAtTower) continue;
            const float a = glm::radians(random.Range(0.0f, 360.0f));
            e->Reset();
            e->SetDifficulty(Difficulty::Easy);
            e->transform().SetPosition({20 * std::sin(a), 0, 20 * std::cos(a)});
            e->LaunchEnemy();
        }
        for (; living < enemies_; ++living) spawner.SpawnEnemy(EnemyType::Worm, Difficulty::Easy);
        for (auto& n : TheTower::Instance->Loots) n = 0;  // sold, as a player would
    }

    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            if (i % kTopUpEvery == 0) TopUp();
            engine_.Step();
        }
    }

    int Shots() const {
        return MissionPool::Instance->inUse(TheTower::Instance->projectilePrefab1);
    }
    int Texts() const {
        int n = 0;
        for (const CombatText& t : CombatTextManager::Instance->combatTexts()) n += t.isActive;
        return n;
    }

  private:
    engine::HeadlessPlatform platform_;
    engine::Engine engine_{platform_, 1};
    int enemies_;
};

void BM_GameStepWave100(benchmark::State& state) {
    Mission mission(int(state.range(0)));
    const long long allocsBefore = benchalloc::Count();
    long long allocsInTopUps = 0, steps = 0;
    double shots = 0, texts = 0;
    for (auto _ : state) {
        if (steps % kTopUpEvery == 0) {
            state.PauseTiming();
            const long long before = benchalloc::Count();
            mission.TopUp();
            shots += mission.Shots();
            texts += mission.Texts();
            allocsInTopUps += benchalloc::Count() - before;
            state.ResumeTiming();
        }
        mission.engine().Step();
        ++steps;
    }
    const double n = double(steps ? steps : 1);
    const double samples = double((steps + kTopUpEvery - 1) / kTopUpEvery);
    state.counters["allocs_per_step"] =
        benchmark::Counter(double(benchalloc::Count() - allocsBefore - allocsInTopUps) / n);
    state.counters["enemies"] = double(state.range(0));
    state.counters["shots_in_flight"] = shots / (samples > 0 ? samples : 1);
    state.counters["combat_texts"] = texts / (samples > 0 ? samples : 1);
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_GameStepWave100)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
