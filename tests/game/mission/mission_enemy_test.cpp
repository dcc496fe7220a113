// An enemy in the real "Game" scene: its walk on the game clock, its attacks, damage and death.
#include "engine/physics/sphere_collider.h"
#include "engine/ui/text.h"
#include "game/feedback/combat_text_manager.h"
#include "tests/game/mission/mission_fixture.h"

using MissionEnemy = missiontest::MissionFixture;

TEST_F(MissionEnemy, EnemyWalksOnTheGameClockAndStopsBesideTheTower) {
    struct Case {
        float scale;
        int stepsToHalf;  // steps of engine time to cover half of a 10 s walk
    };
    Boot();
    // Half of the 10 s walk is 5 s of game time: 300 steps at scale 1, or 150 at scale 2, where a
    // step counts double.
    for (const Case c : {Case{1, 300}, {2, 150}}) {
        SCOPED_TRACE(c.scale);
        LoadMission(0);
        StopDirector();
        director().ModifyTime(c.scale);
        Enemy& e = PlaceEnemy({0, 0, 20}, 10);  // walks from the step it starts in
        const float end = tower().GetTowerWidth() + 0.3f;
        EXPECT_FLOAT_EQ(e.endPos().z, end);
        engine.RunSteps(c.stepsToHalf);
        EXPECT_NEAR(e.transform().position().z, (20 + end) / 2, 1e-3f);
        // The five extra steps run past the end of the walk. transition goes on above 1, to 605 /
        // 600 at scale 1, while the position is held, so the enemy does not walk on into the
        // tower.
        engine.RunSteps(c.stepsToHalf + 5);
        EXPECT_NEAR(e.transform().position().z, end, 1e-5f) << "held at its end";
        EXPECT_GT(e.transition(), 1.0f);
    }
}

TEST_F(MissionEnemy, EnemyStandsStillWhileTheGameClockDoes) {
    StartMission(0);
    StopDirector();
    director().ModifyTime(0);
    Enemy& e = PlaceEnemy({0, 0, 20}, 10);
    // 600 steps would cover the whole 10 s walk at scale 1.
    engine.RunSteps(600);
    EXPECT_EQ(e.transform().position(), engine::Vec3(0, 0, 20));
    EXPECT_EQ(e.transition(), 0.0f);
}

TEST_F(MissionEnemy, EnemyHitsOnArrivalThenAtItsAttackRate) {
    StartMission(0);
    StopDirector();
    Enemy& e = PlaceEnemy({0, 0, 20}, 2);
    e.attackPerSec = 1;
    e.damage = 2;
    // Regeneration ticks (0.1) change the hit points too: a hit is a loss of about 2.
    float last = tower().Hitpoint;
    std::vector<int> hitSteps;
    // 260 steps are enough for three hits, at steps 121, 182 and 243.
    for (int step = 1; step <= 260; ++step) {  // step 1 is the enemy's first walking step
        engine.Step();
        const float now = tower().Hitpoint;
        if (last - now > 1.5f) hitSteps.push_back(step);
        last = now;
    }
    ASSERT_GE(hitSteps.size(), 3u);
    // After 120 steps the 2 s walk is exactly complete but not yet exceeded, so the first hit
    // waits for step 121. The attack interval works the same way: 60 steps make exactly one
    // second, and the next hit needs one more.
    EXPECT_EQ(hitSteps[0], 121) << "the first frame past the 2 s walk";
    EXPECT_EQ(hitSteps[1] - hitSteps[0], 61) << "then more than a second apart";
    EXPECT_EQ(hitSteps[2] - hitSteps[1], 61);
}

TEST_F(MissionEnemy, DifficultyMultipliesHitPointsAndDamage) {
    StartMission(20);
    StopDirector();
    engine::GameObject* o = world().Instantiate("Trojan", engine::Vec3(0), engine::kIdentity);
    Enemy& e = *o->GetComponent<Enemy>();
    const float v = StatsHelper::Instance->GetWaveDifficultyValue(20);
    // The same enemy takes all the difficulties in turn. Each call must start from the base
    // values, or the factors would pile up: 4 after 2 has to give 4 times the base, not 8.
    for (int d : {1, 2, 4, 7, 8}) {
        e.SetDifficulty(Difficulty(d));
        EXPECT_FLOAT_EQ(e.hitpoint, e.baseHitpoint() * v * float(d)) << d;
        EXPECT_FLOAT_EQ(e.damage, e.baseDamage() * v * float(d)) << d;
    }
}

TEST_F(MissionEnemy, ExactlyZeroHitPointsKillsAndShowsTheNumberFirst) {
    StartMission(0);
    StopDirector();
    // A walk of 1e9 s keeps the enemy practically in place, and 5 hit points let two hits of 2.5
    // end at exactly 0.
    Enemy& e = PlaceEnemy({0, 0, 20}, 1e9f, 5);
    const int kills = director().record.kills;
    e.TakeDamage(2.5f, false);
    EXPECT_TRUE(e.isAlive);
    EXPECT_FLOAT_EQ(e.hitpoint, 2.5f);
    e.TakeDamage(2.5f, true);
    EXPECT_FALSE(e.isAlive);
    EXPECT_FALSE(e.gameObject().activeSelf());
    EXPECT_EQ(director().record.kills, kills + 1);

    // Both numbers were shown where the enemy stood, rounded half away from zero; the
    // critical one in red.
    const auto& texts = CombatTextManager::Instance->combatTexts();
    ASSERT_GE(texts.size(), 2u);
    // 2.5 has to read 3; rounding half to even would give 2.
    EXPECT_EQ(texts[0].txt->text, "3");
    EXPECT_EQ(texts[0].txt->color, CombatTextManager::Instance->mainColor);
    EXPECT_EQ(texts[1].txt->text, "3");
    EXPECT_EQ(texts[1].txt->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_NEAR(texts[1].go->transform.position().z, 20, 1e-4f);
}

TEST_F(MissionEnemy, AboutOneKillInFourDropsLootAtLuckZero) {
    StartMission(0);
    StopDirector();
    Enemy& e = PlaceEnemy({0, 0, 20});
    // One enemy is killed 400 times: Reset and LaunchEnemy bring it back, and the huge damage ends
    // it in one hit.
    for (int i = 0; i < 400; ++i) {
        e.Reset();
        e.LaunchEnemy();
        e.TakeDamage(1e12f, false);
    }
    const auto& r = director().record;
    EXPECT_EQ(r.kills, 400);
    // The tolerance allows 76 to 124 drops around the expected 100, since the draws are random.
    EXPECT_NEAR(r.lootDropped / 400.0, 0.25, 0.06);
    int held = 0;
    for (int n : tower().Loots) held += n;
    // A drop that was counted but not stored, or stored twice, would break this equality.
    EXPECT_EQ(held, r.lootDropped);
    // Wave 0 unlocks the first three kinds, so no drop may land on index 3 or above.
    for (int k = 3; k < kLootCount; ++k) EXPECT_EQ(tower().Loots[size_t(k)], 0) << "locked kind";
}

TEST_F(MissionEnemy, PortalShowsForItsTimeAfterEachLaunch) {
    StartMission(0);
    StopDirector();
    Enemy& e = PlaceEnemy({0, 0, 20});
    ASSERT_NE(e.portal, nullptr);
    engine.Step();
    EXPECT_TRUE(e.portal->activeSelf());
    director().ModifyTime(0);  // engine time, not the game clock
    // 150 steps are 2.5 s of engine time. The portal must be gone by then even though the game
    // clock stands still.
    engine.RunSteps(150);
    EXPECT_FALSE(e.portal->activeSelf());
    e.TakeDamage(1e12f, false);
    e.Reset();
    e.LaunchEnemy();
    // No step lies between the relaunch and this check, so LaunchEnemy itself has to show the
    // portal again.
    EXPECT_TRUE(e.portal->activeSelf());
    // Counted after the relaunch, so whatever that started is already included and ten more frames
    // may not change the number.
    const size_t routines = world().routineCount();
    engine.RunSteps(10);
    EXPECT_EQ(world().routineCount(), routines) << "no routine per enemy per frame";
}

TEST_F(MissionEnemy, OnlyShockWavesAndMinesKillByTouch) {
    StartMission(0);
    StopDirector();
    Enemy& e = PlaceEnemy({0, 0, 20});
    engine.Step();
    // Calls the handler by hand, without waiting for physics, so that the tag decides the outcome.
    // The toucher is destroyed before the next one is made.
    auto touch = [&](const char* tag) {
        engine::GameObject& o = world().CreateObject(std::string("Toucher") + tag);
        o.tag = tag;
        auto& c = o.AddComponent<engine::SphereCollider>();
        e.OnTriggerEnter(c);
        world().Destroy(&o);
    };
    touch("Untagged");
    touch("Enemy");
    EXPECT_TRUE(e.isAlive);
    touch("ShockWave");
    EXPECT_FALSE(e.isAlive);
    e.Reset();
    e.LaunchEnemy();
    touch("Mine");
    EXPECT_FALSE(e.isAlive);
    EXPECT_EQ(director().record.kills, 2);
}

TEST_F(MissionEnemy, AShockWaveVolumeKillsTheEnemiesItTouchesAndNotTheOthers) {
    StartMission(0);
    StopDirector();
    Enemy& near = PlaceEnemy({0, 0, 5});
    Enemy& far = PlaceEnemy({0, 0, -15});
    engine.Step();
    EXPECT_TRUE(near.isAlive);
    engine::GameObject& wave = world().CreateObject("ShockWave");
    wave.tag = "ShockWave";
    // A radius of 6 around the origin reaches the enemy at z = 5 but not the one at z = -15. Here
    // the engine's step has to find the contact itself, unlike the direct call in the test above.
    wave.AddComponent<engine::SphereCollider>().radius = 6;
    engine.Step();
    EXPECT_FALSE(near.isAlive);
    EXPECT_FALSE(near.gameObject().activeSelf());
    EXPECT_TRUE(far.isAlive);
}
