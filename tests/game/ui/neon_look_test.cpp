// The mission's neon look as the game sets it: what glows, the enemies' rim and coarse copies,
// the tower's light that follows its hit points and flashes on a hit, a shot's trail and the
// sparks where it lands.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "game/progress/tower_body.h"
#include "game/scenes/game_values.h"
#include "game/scenes/startup_values.h"
#include "game/ui/hit_sparks.h"
#include "game/ui/tower_light.h"
#include "tests/game/mission/mission_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class NeonLook : public missiontest::MissionFixture {
  protected:
    engine::MeshRenderer& TowerLook() { return *tower().GetComponent<engine::MeshRenderer>(); }
    engine::MeshRenderer* LookOf(const char* name) {
        GameObject* o = world().Find(name);
        return o ? o->GetComponent<engine::MeshRenderer>() : nullptr;
    }
    void StepSeconds(double s) {
        const double end = world().time().time + s;
        while (world().time().time < end - 1e-9) engine.Step();
    }
};

TEST_F(NeonLook, TheTowerRingPadsAndShotsGlowAndEveryEnemyHasARimAndACoarseCopy) {
    StartMission();
    StopDirector();
    for (const char* name : {"RangeRing", "PadMark", "TowerGlow"}) {
        engine::MeshRenderer* r = LookOf(name);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_GT(r->glow, 0) << name;
    }
    EXPECT_GT(TowerLook().glow, 0);
    for (const auto* t : {&game_values::kProjectile, &game_values::kProjectileUpgraded}) {
        GameObject* shot = world().Instantiate(std::string(t->prefab), Vec3(0), engine::kIdentity);
        ASSERT_NE(shot, nullptr);
        EXPECT_GT(shot->GetComponent<engine::MeshRenderer>()->glow, 0) << t->prefab;
        const auto* trail = shot->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(trail, nullptr) << t->prefab;
        EXPECT_GT(trail->settings.rate, 0);
    }
    for (const auto& t : game_values::kEnemies) {
        GameObject* e = world().Instantiate(std::string(t.prefab), Vec3(0), engine::kIdentity);
        ASSERT_NE(e, nullptr);
        const GameObject* body = e->FindChild("Body");
        const auto& look = *body->GetComponent<engine::MeshRenderer>();
        EXPECT_GT(look.rim, 0) << t.prefab;
        const auto& mesh = *body->GetComponent<engine::MeshFilter>()->mesh;
        ASSERT_NE(mesh.coarse, nullptr) << t.prefab;
        EXPECT_LE(mesh.coarse->triangleCount(), mesh.triangleCount()) << t.prefab;
        // Same outline: the coarse copy fills about the same box.
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(mesh.coarse->bounds.size[a], mesh.bounds.size[a], 0.1f) << t.prefab;
        e->SetActive(false);
    }
    // The worm, the bench's crowd, costs a crowd of a thousand at most a third.
    const auto& worm = *world()
                            .Instantiate("Worm", Vec3(0), engine::kIdentity)
                            ->FindChild("Body")
                            ->GetComponent<engine::MeshFilter>()
                            ->mesh;
    EXPECT_LE(worm.coarse->triangleCount() * 3, worm.triangleCount());
}

TEST_F(NeonLook, TheTowersLightFollowsItsHitPointsAndFlashesWhenHitWhileItsShapeStays) {
    StartMission();
    StopDirector();
    engine.Step();
    const engine::Vec4 restColour = TowerLook().color;
    TowerLight& light = *world().FindObjectOfType<TowerLight>();
    ASSERT_FLOAT_EQ(light.shownHealth(), 1);
    const Vec3 whole = TowerLook().emissive;
    const float wholeGlow = TowerLook().glow;
    const Vec3 scale = tower().transform().localScale;

    tower().TakeDamage(tower().Hitpoint * 0.7f);
    engine.Step();
    EXPECT_NEAR(light.shownHealth(), 0.3f, 0.02f);
    EXPECT_GT(light.shownFlash(), 0.8f);
    EXPECT_GT(TowerLook().glow, wholeGlow * 1.5f) << "the flash";
    EXPECT_GT(TowerLook().emissive.x, whole.x + 0.3f) << "red and the flash";

    StepSeconds(0.5);
    EXPECT_EQ(light.shownFlash(), 0);
    EXPECT_FLOAT_EQ(TowerLook().glow, wholeGlow);
    // Still hurt: a red light and a redder surface than when whole.
    EXPECT_GT(TowerLook().emissive.x, whole.x + 0.1f);
    EXPECT_GT(TowerLook().color.x, restColour.x + 0.1f);
    EXPECT_LT(TowerLook().color.z, restColour.z);
    // The body is still the box of eight corners at the scale its stats give it.
    EXPECT_EQ(tower().GetComponent<engine::MeshFilter>()->mesh->vertices.size(),
              kTowerCorners.size());
    EXPECT_EQ(tower().transform().localScale, scale);

    // Off the field the tower has its own light again.
    engine.LoadScene("Hub");
    engine.Step();
    engine.Step();
    EXPECT_EQ(TowerLook().color, restColour);
    EXPECT_EQ(TowerLook().emissive, startup_values::kTowerRestLight);
    EXPECT_FLOAT_EQ(TowerLook().glow, startup_values::kTowerRestGlow);
}

TEST_F(NeonLook, AShotThatLandsOnALivingEnemySparksAndAKillDoesNot) {
    StartMission();
    StopDirector();
    Enemy& e = PlaceEnemy({0, 0, 8}, 1e9f, 100);
    engine.Step();
    HitSparks& sparks = *e.GetComponent<HitSparks>();
    // Headless, particles are not simulated: the burst is seen playing.
    const auto& burst = *sparks.sparks;
    EXPECT_FALSE(burst.isPlaying());
    e.TakeDamage(10, false);
    engine.Step();
    EXPECT_EQ(sparks.hitsShown(), 1);
    EXPECT_TRUE(burst.isPlaying());
    e.TakeDamage(1000, false);  // the kill shows the death's impact instead
    engine.Step();
    EXPECT_EQ(sparks.hitsShown(), 1);
}

}  // namespace
