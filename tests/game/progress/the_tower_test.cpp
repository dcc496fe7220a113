// The persistent tower: start-up, the game clock, the scene gate and the body.
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/economy/stats_helper.h"
#include "game/progress/tower_body.h"
#include "game/progress/vorn_time.h"
#include "tests/game/game_fixture.h"

using gametest::GameFixture;

using TheTowerTest = GameFixture;

// Boots the game fixture, changes the time scale, the scene or the stat levels, and reads the
// tower and its clock back. Boot() comes before any use of tower(), and until it has run both the
// time scale and the delta read 0. Clock checks compare differences, because time carries on from
// case to case, while a scene change gets one step before it is checked. The mesh test is a plain
// TEST, since BuildTowerMesh works without a booted game.
TEST_F(TheTowerTest, GameClockStandsStillBeforeStartUp) {
    EXPECT_EQ(VornTime::TimeScale(), 0.0f);
    EXPECT_EQ(VornTime::DeltaTime(), 0.0f);
    Boot();
    EXPECT_EQ(VornTime::TimeScale(), 1.0f);
}

// A fresh record holds one zeroed slot per enumeration entry, so adding an entry to one of these
// enumerations changes the size expected here. Hitpoint is the exception to the zeros: it starts
// at the Firewall value for level 0, which is 10.
TEST_F(TheTowerTest, StartUpCreatesTheRecordSizedByItsEnumerations) {
    Boot();
    TheTower& t = tower();
    EXPECT_EQ(t.TowerStats, std::vector<int32_t>(8, 0));
    EXPECT_EQ(t.Currencies, std::vector<int32_t>(2, 0));
    EXPECT_EQ(t.Loots, std::vector<int32_t>(9, 0));
    EXPECT_EQ(t.ResearchTime, std::vector<float>(7, 0));
    EXPECT_EQ(t.Abilities, std::vector<float>(6, 0));
    EXPECT_EQ(t.Hitpoint, StatsHelper::Instance->GetStatValue(Stat::Firewall, 0));
    EXPECT_EQ(t.Hitpoint, 10.0f);
    EXPECT_TRUE(t.gameObject().persistent());
    EXPECT_FALSE(t.upgradedFiring || t.ShockWaveUnlocked || t.mineUnlocked);
}

TEST_F(TheTowerTest, GameClockFollowsItsScaleWhileEngineTimeRunsOn) {
    Boot();
    TheTower& t = tower();
    struct Case {
        float scale;
        int steps;
        double expectGame;
    };
    // A step is 1/60 s of engine time, and game time is that multiplied by the scale: 30 steps at
    // scale 2 are 0.5 s of engine time but 1 s of game time, and 120 steps at scale 0 add nothing.
    for (const Case c : {Case{1, 60, 1.0}, Case{0, 120, 0.0}, Case{2, 30, 1.0}}) {
        VornTime::SetTimeScale(c.scale);
        const double engineBefore = world().time().time;
        const double gameBefore = VornTime::Time();
        const double totalBefore = t.TotalPlaytime();
        engine.RunSteps(c.steps);
        EXPECT_NEAR(world().time().time - engineBefore, c.steps / 60.0, 1e-9) << c.scale;
        EXPECT_NEAR(VornTime::Time() - gameBefore, c.expectGame, 1e-6) << c.scale;
        EXPECT_NEAR(t.TotalPlaytime() - totalBefore, c.expectGame, 1e-6) << c.scale;
    }
    // With nothing rebased, the total play time is the game clock.
    EXPECT_EQ(t.LastSave, 0.0);
    EXPECT_DOUBLE_EQ(t.TotalPlaytime(), VornTime::Time());
}

TEST_F(TheTowerTest, IsInGameFollowsTheLoadedScene) {
    Boot();
    EXPECT_FALSE(tower().isInGame());
    // The first entry spells out std::pair to fix the list's element type, which the bare braces
    // then convert to. "Game" comes twice so that entering it again after leaving is covered too.
    for (auto [scene, inGame] : {std::pair{"Game", true}, {"Hub", false}, {"Game", true}, {"Menu", false}}) {
        engine.LoadScene(scene);
        engine.Step();
        EXPECT_EQ(world().activeScene(), scene);
        EXPECT_EQ(tower().isInGame(), inGame) << scene;
        EXPECT_EQ(TheTower::Instance, &tower());
    }
}

TEST(TowerBody, MeshHasTheCornersAndOutwardFacesAndNoBottom) {
    auto mesh = BuildTowerMesh();
    ASSERT_EQ(mesh->vertices.size(), 8u);
    ASSERT_EQ(mesh->triangles.size(), 30u);
    EXPECT_EQ(mesh->vertices[0], engine::Vec3(-0.5f, 0, -0.5f));
    EXPECT_EQ(mesh->vertices[6], engine::Vec3(0.5f, 1, 0.5f));
    EXPECT_EQ(std::vector<uint32_t>(mesh->triangles.begin(), mesh->triangles.begin() + 6),
              (std::vector<uint32_t>{0, 4, 1, 4, 5, 1}));
    const engine::Vec3 centre(0, 0.5f, 0);
    // The cross product of two edges follows the winding order, so a positive dot product with the
    // direction from the box centre to the triangle's middle means the face is wound outward. The
    // 30 indices make 10 triangles: two for each of four sides and the top.
    for (size_t t = 0; t < 30; t += 3) {
        const auto& a = mesh->vertices[mesh->triangles[t]];
        const auto& b = mesh->vertices[mesh->triangles[t + 1]];
        const auto& c = mesh->vertices[mesh->triangles[t + 2]];
        const engine::Vec3 n = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0) << "triangle " << t / 3;
        EXPECT_GE(n.y, 0) << "no face looks down: the bottom is open";
    }
    // Shared corners: smooth normals point out and up at the top corners.
    for (int i = 4; i < 8; ++i) EXPECT_GT(mesh->normals[i].y, 0);
    EXPECT_NEAR(glm::length(mesh->normals[0]), 1, 1e-5);
    EXPECT_EQ(mesh->bounds.size, engine::Vec3(1, 1, 1));
}

TEST_F(TheTowerTest, TowerSizeFollowsRangeAndFirewallLevels) {
    Boot();
    TheTower& t = tower();
    EXPECT_NE(t.GetComponent<engine::MeshFilter>()->mesh, nullptr);
    // Passing false applies the size earned by the levels; with the levels still at 0 that is 1
    // wide and 1.5 high.
    t.RescaleTower(false);
    EXPECT_EQ(t.transform().localScale, engine::Vec3(1.0f, 1.5f, 1.0f));
    t.TowerStats[Index(Stat::Range)] = 50;
    t.TowerStats[Index(Stat::Firewall)] = 200;
    EXPECT_FLOAT_EQ(t.GetTowerHeight(), 4.0f);
    EXPECT_FLOAT_EQ(t.GetTowerWidth(), 6.0f);
    t.RescaleTower(false);
    EXPECT_EQ(t.transform().localScale, engine::Vec3(6.0f, 4.0f, 6.0f));
    // Passing true puts the base size back on the transform although the levels stay at 50 and
    // 200.
    t.RescaleTower(true);
    EXPECT_EQ(t.transform().localScale, engine::Vec3(1.0f, 1.5f, 1.0f));
    EXPECT_FLOAT_EQ(t.GetTowerHeight(), 4.0f);  // always the full size
}
