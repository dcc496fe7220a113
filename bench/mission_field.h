// A mission of the scene "Game" at wave 100 with the field kept full of enemies, shared by
// the step and frame benchmarks: the tower shoots as fast and as hard as it can and never
// falls, fallen enemies come back and those that reached the tower walk in again.
#pragma once

#include <cmath>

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

namespace benchfield {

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
    // `warmSteps`: steps run before the figures start (the default lets every pool grow).
    Mission(engine::Platform& platform, int enemies, int warmSteps = 3600)
        : engine_(platform, 1), enemies_(enemies) {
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
        Run(warmSteps);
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
    engine::Engine engine_;
    int enemies_;
};

}  // namespace benchfield
