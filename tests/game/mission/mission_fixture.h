// The real "Game" scene booted headless, with helpers to start a mission, place enemies and
// count steps. The director can be switched off so a test owns the field.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/economy/stats_helper.h"
#include "game/mission/enemy.h"
#include "game/mission/game_manager.h"
#include "game/mission/projectile.h"
#include "game/mission/spawn_manager.h"
#include "game/progress/vorn_time.h"
#include "game/services/games_service.h"
#include "tests/game/game_fixture.h"
#include "tests/game/recording_games_service.h"

namespace missiontest {

using gametest::RecordingGamesService;

class MissionFixture : public gametest::GameFixture {
  protected:
    RecordingGamesService service;

    void SetUp() override {
        GamesService::SetInstance(&service);
        GameFixture::SetUp();
    }
    void TearDown() override {
        GameFixture::TearDown();
        GamesService::SetInstance(nullptr);
    }

    // Boots, then loads a mission (below).
    void StartMission(int startWave = 0, Difficulty difficulty = Difficulty::Easy) {
        Boot();
        LoadMission(startWave, difficulty);
    }
    // Sets the record's starting wave and difficulty, loads "Game" and runs the step in which
    // the scene starts: the director has built the first wave (that step is step 1).
    void LoadMission(int startWave, Difficulty difficulty = Difficulty::Easy) {
        tower().StartingLevel = startWave;
        tower().ChosenDifficulty = difficulty;
        engine.LoadScene("Game");
        engine.Step();
        engine.Step();
        ASSERT_NE(GameManager::Instance, nullptr);
        ASSERT_TRUE(GameManager::Instance->started());
    }
    GameManager& director() { return *GameManager::Instance; }
    SpawnManager& spawner() { return *SpawnManager::Instance; }

    // Every stat at `level`: a tower that clears the early waves with ease.
    void SetAllStats(int level) {
        for (auto& s : tower().TowerStats) s = level;
    }
    // The test owns the field: no more spawns, no wave bookkeeping.
    void StopDirector() { director().SetEnabled(false); }

    // A launched copy of a template at `at`, with the given walk time; hit points raised so
    // the tower's shots do not end it unless a test wants them to.
    Enemy& PlaceEnemy(const engine::Vec3& at, float timeToTower = 1e9f, float hitpoint = 1e9f,
                      const std::string& prefab = "Worm") {
        engine::GameObject* o = world().Instantiate(prefab, engine::Vec3(0), engine::kIdentity);
        EXPECT_NE(o, nullptr);
        Enemy& e = *o->GetComponent<Enemy>();
        e.timeToTower = timeToTower;
        e.Reset();
        e.SetDifficulty(Difficulty::Easy);
        e.hitpoint = hitpoint;
        e.transform().SetPosition(at);
        e.LaunchEnemy();
        return e;
    }

    std::vector<Projectile*> Shots() {
        std::vector<Projectile*> out;
        for (Projectile* p : world().FindObjectsOfType<Projectile>())
            if (p->isLaunched()) out.push_back(p);
        return out;
    }

    // Steps until `done` holds; the number of steps taken, or -1 after `limit`.
    template <class F>
    int StepsUntil(F done, int limit = 100000) {
        for (int n = 1; n <= limit; ++n) {
            engine.Step();
            if (done()) return n;
        }
        return -1;
    }
};

}  // namespace missiontest
