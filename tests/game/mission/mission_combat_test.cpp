// The tower's combat in the real "Game" scene: regeneration, targeting, shot damage, hits
// taken, and the projectiles' flight.
#include "game/economy/abilities.h"
#include "game/feedback/combat_text_manager.h"
#include "game/mission/mission_pool.h"
#include "tests/game/mission/mission_fixture.h"

using missiontest::MissionFixture;

namespace {

class MissionCombat : public MissionFixture {
  protected:
    // A mission whose field belongs to the test.
    void SetUp() override {
        MissionFixture::SetUp();
        StartMission(0);
        StopDirector();
    }
    // Steps until the tower fires; the new shot, or null after `limit` steps.
    Projectile* NextShot(int limit = 200) {
        // The count is read before stepping, so a shot already in flight does not end the wait. A
        // negative result from StepsUntil means the limit ran out.
        const int before = director().record.shotsFired;
        if (StepsUntil([&] { return director().record.shotsFired > before; }, limit) < 0)
            return nullptr;
        // The newest shot is the one nearest the tower's axis.
        auto fromAxis = [](const Projectile* p) {
            // Height is left out, and squared distances are enough to compare: shots 1 and 1.5
            // units out compare as 1 and 2.25.
            const engine::Vec3 at = p->transform().position();
            return at.x * at.x + at.z * at.z;
        };
        Projectile* newest = nullptr;
        for (Projectile* p : Shots())
            if (!newest || fromAxis(p) < fromAxis(newest)) newest = p;
        return newest;
    }
    // The unit direction, seen from above, in which a shot left the tower.
    static engine::Vec3 Heading(const Projectile& p) {
        // Uses the shot's position alone, so it holds while the shot flies straight out from the
        // axis at x = z = 0. A shot exactly on the axis would leave no length to normalize.
        engine::Vec3 at = p.transform().position();
        at.y = 0;
        return glm::normalize(at);
    }
    float Value(Stat s) { return StatsHelper::Instance->GetStatValue(s, -1); }
};

}  // namespace

TEST_F(MissionCombat, TowerShootsTheNearestEnemyFromItsTop) {
    // The nearer enemy, 6 units away against 9, is placed second, so choosing by order of
    // placement would fail here.
    PlaceEnemy({0, 0, 9});
    PlaceEnemy({-6, 0, 0});
    Projectile* shot = NextShot();
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(Heading(*shot).x, -1, 1e-3f);
    EXPECT_NEAR(shot->transform().position().y, tower().GetTowerHeight(), 0.05f);
    // Multiplying by (1, 0, 1) drops the height, which leaves the distance from the tower's axis.
    EXPECT_NEAR(glm::length(shot->transform().position() * engine::Vec3(1, 0, 1)), 1, 0.05f);
}

TEST_F(MissionCombat, ATieGoesToTheFirstResult) {
    PlaceEnemy({8, 0, 0});
    PlaceEnemy({0, 0, 8});
    Projectile* shot = NextShot();
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(Heading(*shot).x, 1, 1e-3f) << "the older collider";
}

TEST_F(MissionCombat, AnEnemyJustOutsideTheRangeIsNotShotUntilItComesIn) {
    // The query reaches colliders within range + their radius, measured to their centre.
    Enemy& e = PlaceEnemy({0, 0, 13.05f});
    // 400 steps span more than four firing intervals of 91 steps, so a null here comes from the
    // range and not from a short wait.
    EXPECT_EQ(NextShot(400), nullptr);
    const double lastAttack = tower().LastAttackTime();
    e.Reset();
    e.transform().SetPosition({0, 0, 12.9f});
    e.LaunchEnemy();
    // The query sees colliders where the last physics pass saw them: one step to get there,
    // and the shot follows in the next, as the interval passed long ago.
    const int before = director().record.shotsFired;
    EXPECT_EQ(StepsUntil([&] { return director().record.shotsFired > before; }, 10), 2);
    EXPECT_GT(tower().LastAttackTime(), lastAttack);
}

TEST_F(MissionCombat, ShotsAtSpeedOnePointFiveFollowEvery91Steps) {
    PlaceEnemy({0, 0, 9});
    // Counting starts at a shot, so each pass measures one whole interval. At 60 steps a second,
    // 1.5 seconds are 90 steps, and the shot comes on the step after.
    ASSERT_NE(NextShot(), nullptr);
    for (int i = 0; i < 3; ++i) {
        const int before = director().record.shotsFired;
        EXPECT_EQ(StepsUntil([&] { return director().record.shotsFired > before; }, 200), 91);
    }
}

TEST_F(MissionCombat, ShotDamageFollowsCriticalsUpgradesAndMorale) {
    struct Case {
        const char* name;
        int critLevel;  // 99: every shot is critical (chance 1)
        bool upgraded;
        bool morale;
    };
    PlaceEnemy({0, 0, 9});
    tower().TowerStats[Index(Stat::Attack)] = 10;
    auto* morale = tower().GetComponent<BoostMorale>();
    ASSERT_NE(morale, nullptr);
    for (const Case c : {Case{"critical", 99, false, false},
                         {"critical upgraded: not doubled", 99, true, false},
                         {"morale before critical", 99, false, true},
                         {"by chance", 0, true, false},
                         {"by chance with morale", 0, false, true}}) {
        SCOPED_TRACE(c.name);
        tower().TowerStats[Index(Stat::CritChance)] = c.critLevel;
        tower().upgradedFiring = c.upgraded;
        // The cases without morale rely on a lastCast of 0 counting as no cast, because the very
        // long duration set below applies to them too.
        morale->lastCast = c.morale ? float(tower().TotalPlaytime()) : 0;
        morale->duration = 1e6f;
        const float d = Value(Stat::Attack) * (c.morale ? 1 + morale->damageModifier : 1);
        const float crit = 1 + Value(Stat::CritDamage) / 100;
        int critical = 0;
        for (int i = 0; i < 20; ++i) {
            Projectile* shot = NextShot();
            ASSERT_NE(shot, nullptr);
            critical += shot->critical();
            // The upgrade doubles plain shots only. With d = 10 and crit = 1.5, a critical deals
            // 15 whether upgraded or not, an upgraded plain shot 20 and a plain one 10.
            const float expected = shot->critical() ? d * crit : (c.upgraded ? 2 * d : d);
            EXPECT_FLOAT_EQ(shot->damage(), expected);
        }
        if (c.critLevel == 99) {
            EXPECT_EQ(critical, 20);
        } else {
            // Twenty shots at one in a hundred average 0.2 criticals, so a limit of 3 leaves room
            // for chance.
            EXPECT_LE(critical, 3) << "about one shot in a hundred";
        }
    }
}

TEST_F(MissionCombat, UpgradedShotsUseTheirOwnTemplate) {
    PlaceEnemy({0, 0, 9});
    tower().upgradedFiring = true;
    ASSERT_NE(NextShot(), nullptr);
    EXPECT_EQ(MissionPool::Instance->inUse(tower().projectilePrefab2), 1);
    EXPECT_EQ(MissionPool::Instance->inUse(tower().projectilePrefab1), 0);
}

TEST_F(MissionCombat, RegenerationTicksEvery31StepsUpToTheMaximum) {
    const float max = Value(Stat::Firewall);
    // A low start keeps the ticks measured below clear of the maximum, where the gain would be cut
    // short.
    tower().Hitpoint = 5;
    const double first = tower().LastRegenTime();
    // Waits for one tick first, as the test may begin partway through an interval; the loop then
    // measures whole ones.
    ASSERT_GT(StepsUntil([&] { return tower().LastRegenTime() != first; }, 40), 0);
    for (int i = 0; i < 3; ++i) {
        const float before = tower().Hitpoint;
        const double at = tower().LastRegenTime();
        EXPECT_EQ(StepsUntil([&] { return tower().LastRegenTime() != at; }, 40), 31);
        // The stat is spread over five seconds and a tick pays for half a second, a tenth of it: a
        // value of 2 would add 0.2.
        EXPECT_NEAR(tower().Hitpoint - before, Value(Stat::Regen) / 5 * 0.5f, 1e-5f);
    }
    // Just below, at and above the maximum: a tick that would pass it stops there, and a surplus
    // of 5 is brought back down. The first start needs a tick of at least 0.05 to get there.
    for (float start : {max - 0.05f, max, max + 5}) {
        tower().Hitpoint = start;
        const double at = tower().LastRegenTime();
        StepsUntil([&] { return tower().LastRegenTime() != at; }, 40);
        EXPECT_EQ(tower().Hitpoint, max) << start;
    }
}

TEST_F(MissionCombat, ExactlyZeroHitPointsKeepTheMissionGoing) {
    tower().Hitpoint = 2;
    tower().TakeDamage(2);
    EXPECT_EQ(tower().Hitpoint, 0);
    EXPECT_TRUE(director().isAlive());
    // The mission ends strictly below zero, so the smallest further damage is enough.
    tower().TakeDamage(0.001f);
    EXPECT_FALSE(director().isAlive());
}

TEST_F(MissionCombat, AProjectileCoversPointFourUnitsASecondAtTheFloorFactor) {
    ASSERT_FLOAT_EQ(Projectile::SpeedFactor(), 0.6f);
    // Far enough out that the shot is still flying at the end: the steps below move it about 1.2
    // units in all.
    PlaceEnemy({0, 0, 12});
    Projectile* shot = NextShot();
    ASSERT_NE(shot, nullptr);
    engine::Vec3 from = shot->transform().position();
    engine.RunSteps(60);
    EXPECT_NEAR(glm::distance(shot->transform().position(), from), 0.4f, 1e-3f);

    director().ModifyTime(0);
    from = shot->transform().position();
    engine.RunSteps(60);
    EXPECT_EQ(shot->transform().position(), from) << "it stands still with the clock";

    director().ModifyTime(2);  // twice the frame time: four times the distance per frame
    // At normal speed a step covers 0.4 / 60 units. Four times that over 30 steps gives 0.8,
    // measured from the spot where the shot stood still.
    engine.RunSteps(30);
    EXPECT_NEAR(glm::distance(shot->transform().position(), from), 0.8f, 2e-3f);
}

TEST_F(MissionCombat, FasterShootingMakesFasterShots) {
    tower().TowerStats[Index(Stat::Speed)] = 50;
    const float s0 = StatsHelper::Instance->GetStatValue(Stat::Speed, 0);
    // The factor is the share of the level 0 interval that upgrades have removed: 1.5 cut to 0.3
    // would give 0.8. At level 10 that share is still under the floor, so 0.6 applies.
    EXPECT_FLOAT_EQ(Projectile::SpeedFactor(), (s0 - Value(Stat::Speed)) / s0);
    tower().TowerStats[Index(Stat::Speed)] = 10;
    EXPECT_FLOAT_EQ(Projectile::SpeedFactor(), 0.6f);
}

TEST_F(MissionCombat, AShotWhoseTargetDiedFliesToWhereItFellAndDealsNothing) {
    Enemy& e = PlaceEnemy({0, 0, 3});
    Projectile* shot = NextShot();
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(shot->hasTarget());
    e.TakeDamage(1e12f, false);
    engine.Step();
    EXPECT_FALSE(shot->hasTarget());
    EXPECT_EQ(shot->lastTargetPos(), engine::Vec3(0, 0, 3));

    // Launched again elsewhere before the shot arrives: still another enemy to this shot.
    e.Reset();
    // On the far side of the tower, so the old shot cannot touch it on its way to z = 3. New shots
    // aimed here have about 11 units to cover, against about 2 for the old one, and do not arrive
    // first.
    e.transform().SetPosition({0, 0, -12});
    e.LaunchEnemy();
    e.hitpoint = 1e9f;
    const size_t texts = CombatTextManager::Instance->combatTexts().size();
    // A spent shot is switched off and not destroyed, so its object can still be read after the
    // flight.
    engine::GameObject& o = shot->gameObject();
    ASSERT_GT(StepsUntil([&] { return !o.activeSelf(); }, 2000), 0);
    EXPECT_EQ(e.hitpoint, 1e9f);
    EXPECT_LT(glm::distance(o.transform.position(), engine::Vec3(0, 0, 3)), 1.0f);
    EXPECT_FALSE(shot->hasTarget());
    for (size_t i = 0; i < texts; ++i)
        EXPECT_FALSE(CombatTextManager::Instance->combatTexts()[i].isActive &&
                     CombatTextManager::Instance->combatTexts()[i].go->transform.position().z < -5);
}

TEST_F(MissionCombat, AnArrivingShotHitsItsTargetAndGoesBackToThePool) {
    // Shots start about 1 unit from the axis, so this flight is short. It has to end before the
    // tower fires again, or the pool would make a second copy and the last check would fail.
    Enemy& e = PlaceEnemy({0, 0, 1.3f}, 1e9f, 100);
    Projectile* shot = NextShot();
    ASSERT_NE(shot, nullptr);
    const float damage = shot->damage();
    engine::GameObject& o = shot->gameObject();
    ASSERT_GT(StepsUntil([&] { return !o.activeSelf(); }, 600), 0);
    EXPECT_FLOAT_EQ(e.hitpoint, 100 - damage);
    // The next shot reuses the kept copy.
    ASSERT_NE(NextShot(), nullptr);
    EXPECT_EQ(MissionPool::Instance->made(tower().projectilePrefab1), 1);
}

// Each step moves the game clock first and then runs the tower's combat on the moved clock: a
// regeneration tick due half a second on comes in the 31st step (as between two ticks), not
// the 32nd, and a shot is stamped with the time of the step that fired it.
TEST_F(MissionCombat, TheCombatStepRunsOnTheClockOfItsOwnStep) {
    tower().TowerStats[Index(Stat::Regen)] = 10;
    ASSERT_GT(Value(Stat::Regen), 0);
    tower().Hitpoint = 1;
    const double start = VornTime::Time();
    tower().SetCombatTimers(start + 1e6, start);  // no shot; a regeneration due in 0.5 s
    EXPECT_EQ(StepsUntil([&] { return tower().Hitpoint > 1; }, 40), 31);

    PlaceEnemy({0, 0, 9});
    tower().SetCombatTimers(-1e6, VornTime::Time());
    ASSERT_NE(NextShot(), nullptr);
    EXPECT_EQ(tower().LastAttackTime(), VornTime::Time());
}
