// The frame-time overlay's game figure follows the enemies walking the field.
#include <gtest/gtest.h>

#include "app/window_modes.h"
#include "game/mission/enemy.h"
#include "game/mission/spawn_manager.h"
#include "tests/game/mission/mission_fixture.h"

namespace {

using WindowOverlay = missiontest::MissionFixture;

TEST_F(WindowOverlay, CountsTheEnemiesOnTheField) {
    EXPECT_EQ(app::EnemiesOnTheField(), "0 enemies");  // no mission yet
    StartMission();
    int alive = 0;
    for (int i = 0; i < 3000 && alive < 2; ++i) {
        engine.Step();
        alive = 0;
        for (const Enemy* e : spawner().enemiesPool()) alive += e->isAlive;
    }
    ASSERT_GE(alive, 2);
    EXPECT_EQ(app::EnemiesOnTheField(), std::to_string(alive) + " enemies");
}

}  // namespace
