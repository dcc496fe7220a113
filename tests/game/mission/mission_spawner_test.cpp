// The spawner in the real "Game" scene: zones around the circle and the pool of enemies.
#include <cmath>

#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "tests/game/mission/mission_fixture.h"

using MissionSpawner = missiontest::MissionFixture;

namespace {
// Degrees clockwise from the forward axis seen from above, in [0, 360).
float AngleOf(const engine::Vec3& p) {
    // With x as the first argument the angle grows from +z towards +x: (0, 0, 1) gives 0, (1, 0,
    // 0) gives 90, and (-1, 0, 0) gives -90, which becomes 270.
    float a = glm::degrees(std::atan2(p.x, p.z));
    return a < 0 ? a + 360 : a;
}
}  // namespace

TEST_F(MissionSpawner, ConsecutiveSpawnsGoRoundTheZonesAtDistanceTwenty) {
    StartMission(0);
    // Comes after StartMission, which creates the director. With it off, the pool holds only what
    // the test spawns.
    StopDirector();
    SetAllStats(0);
    for (int i = 0; i < 11; ++i) {
        spawner().SpawnEnemy(EnemyType::Worm, Difficulty::Easy);
        // The new enemy is the last in the pool because no step runs in this loop: nobody dies, so
        // no older enemy is reused.
        const Enemy& e = *spawner().enemiesPool().back();
        // Spawn 7 belongs to zone 2, from 144 to 216 degrees. Eleven spawns go round twice and
        // begin a third round.
        const int zone = i % SpawnManager::AMNT_ZONES;
        const engine::Vec3 p = e.startPos();
        EXPECT_NEAR(glm::length(p), SpawnManager::SPAWN_DISTANCE, 1e-4f) << i;
        EXPECT_EQ(p.y, 0) << i;
        const float a = AngleOf(p);
        // The zone's ends are both possible: 360 reads as 0.
        EXPECT_TRUE((a >= 72.0f * zone - 1e-3f && a <= 72.0f * (zone + 1) + 1e-3f) ||
                    (zone == 4 && a < 1e-3f))
            << i << ": " << a;
        // The index already names the zone of the next spawn: 3 after spawn 7, and 0 after spawn
        // 4.
        EXPECT_EQ(spawner().zoneIndex(), (i + 1) % 5);
    }
}

TEST_F(MissionSpawner, PoolReusesTheFirstFreeEnemyInCreationOrder) {
    StartMission(0);
    StopDirector();
    // Despite its name, the call answers true when no enemy is alive, and false as soon as one is.
    EXPECT_TRUE(spawner().IsAnyEnemyActive()) << "an empty pool is a clear field";
    spawner().SpawnEnemy(EnemyType::Worm, Difficulty::Easy);
    EXPECT_FALSE(spawner().IsAnyEnemyActive());
    spawner().SpawnEnemy(EnemyType::Worm, Difficulty::Easy);
    spawner().SpawnEnemy(EnemyType::Worm, Difficulty::Easy);
    // A copy of the list, so its indexes keep the creation order whatever the spawner does later.
    const std::vector<Enemy*> pool = spawner().enemiesPool();
    ASSERT_EQ(pool.size(), 3u);
    for (Enemy* e : pool) EXPECT_TRUE(e->isAlive && e->gameObject().activeSelf());

    // The third dies before the first, so reuse in order of death would pick pool[2] and fail
    // below.
    pool[2]->TakeDamage(1e9f, false);
    pool[0]->TakeDamage(1e9f, false);
    EXPECT_FALSE(pool[0]->gameObject().activeSelf());
    EXPECT_FALSE(spawner().IsAnyEnemyActive());
    spawner().SpawnEnemy(EnemyType::Worm, Difficulty::Easy);
    EXPECT_TRUE(pool[0]->isAlive) << "the first free one in creation order";
    EXPECT_FALSE(pool[2]->isAlive);
    spawner().SpawnEnemy(EnemyType::Worm, Difficulty::Easy);
    EXPECT_TRUE(pool[2]->isAlive);
    EXPECT_EQ(spawner().enemiesPool().size(), 3u) << "nothing new while one was free";
    // One launch when it was made and one when it was reused.
    EXPECT_EQ(pool[0]->launchCount(), 2u);

    for (Enemy* e : pool) e->TakeDamage(1e9f, false);
    EXPECT_TRUE(spawner().IsAnyEnemyActive()) << "all dead is a clear field";
}

TEST_F(MissionSpawner, SpawnedEnemiesAreTaggedOnTheEnemyLayer) {
    StartMission(0);
    StopDirector();
    spawner().SpawnEnemy(EnemyType::Worm, Difficulty::Easy);
    const engine::GameObject& o = spawner().enemiesPool()[0]->gameObject();
    EXPECT_EQ(o.tag, "Enemy");
    EXPECT_EQ(o.layer, engine::Layers::NameToLayer("Enemy"));
    EXPECT_NE(o.GetComponent<engine::Collider>(), nullptr);
}

TEST_F(MissionSpawner, EveryKindOfEnemyPlaysDifferently) {
    // Quick weak worms, slow tough ransomware: the templates differ where it matters.
    StartMission(0);
    StopDirector();
    // Each entry holds hit points, attacks per second, damage and walk time, in that order; the
    // comparisons at the end use indexes 0, 2 and 3.
    std::vector<std::array<float, 4>> seen;
    for (const char* kind : {"Worm", "Trojan", "Backdoor", "Adware", "Ransomware", "Spyware",
                             "Rootkit", "Keylogger"}) {
        // Made straight from the template, since the spawner draws the kind at random.
        engine::GameObject* o = world().Instantiate(kind, engine::Vec3(0), engine::kIdentity);
        ASSERT_NE(o, nullptr) << kind;
        const Enemy& e = *o->GetComponent<Enemy>();
        EXPECT_EQ(kEnemyTypeNames[size_t(e.type)], kind);
        const std::array<float, 4> v{e.hitpoint, e.attackPerSec, e.damage, e.timeToTower};
        for (float x : v) EXPECT_GT(x, 0) << kind;
        // Arrays are unequal as soon as one value differs, so two kinds may share some of their
        // numbers.
        for (const auto& other : seen) EXPECT_NE(v, other) << kind;
        seen.push_back(v);
    }
    // Indexes 0 and 4 follow the order of the list of kinds above; reordering it would compare
    // other enemies.
    const auto& worm = seen[0];
    const auto& ransomware = seen[4];
    EXPECT_LT(worm[3], ransomware[3]) << "a worm reaches the tower first";
    EXPECT_LT(worm[0], ransomware[0]) << "ransomware is tougher";
    EXPECT_LT(worm[2], ransomware[2]) << "and hits harder";
}

// A spawn draws its angle in the zone first and then, for a new enemy, its template: the same
// seed places the same kinds at the same points.
TEST_F(MissionSpawner, ASpawnDrawsItsAngleBeforeItsTemplate) {
    StartMission(0);
    StopDirector();
    SetAllStats(0);
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random expected(seed * 7919);
        // Both generators now stand at the same state, so the draws below foretell the spawner's
        // if made in the same order and with the same ranges.
        world().random().SetState(expected.State());
        // Read before the spawn, which moves the index on.
        const int zone = spawner().zoneIndex();
        // A draw of 30 in zone 2 gives 30 + 2 * 72 = 174 degrees.
        const float angle =
            expected.Range(0.0f, SpawnManager::ZONE_ANGLE) + float(zone) * SpawnManager::ZONE_ANGLE;
        const int kind = expected.Range(0, kEnemyTypeCount);
        const size_t before = spawner().enemiesPool().size();
        spawner().SpawnEnemy(EnemyType::Worm, Difficulty::Easy);
        // A reused enemy would draw no template, and the foretold kind would mean nothing; so each
        // spawn must add one.
        ASSERT_EQ(spawner().enemiesPool().size(), before + 1) << "every enemy still alive";
        const Enemy& e = *spawner().enemiesPool().back();
        EXPECT_NEAR(AngleOf(e.startPos()), std::fmod(angle, 360.0f), 1e-3f);
        // The drawn kind decides the template, not the type passed to SpawnEnemy.
        EXPECT_EQ(e.gameObject().name, spawner().enemyPrefabs[size_t(kind)]);
    }
}
