// PhysicsWorld queries: sphere overlap and ray casts, with layers, distances and order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "tests/engine/physics/physics_scene.h"

using engine::Collider;
using engine::LayerMask;
using engine::Layers;
using engine::RaycastHit;
using physics_test::Names;
using physics_test::PhysicsScene;
using physics_test::Vec3;
using Names_t = std::vector<std::string>;

TEST(PhysicsWorldOverlap, RadiusTouchingCountsJustOutsideDoesNot) {
    struct Case {
        const char* what;
        float x;  // where the 0.5 collider stands; the query is radius 1 at the origin
        bool box;
        bool found;
    };
    const Case cases[] = {
        {"sphere well inside", 1.0f, false, true},
        {"sphere just inside", 1.499f, false, true},
        {"sphere touching", 1.5f, false, true},
        {"sphere just outside", 1.501f, false, false},
        {"box face just inside", 1.499f, true, true},
        {"box face just outside", 1.501f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene scene;
        if (c.box)
            scene.Box("target", Vec3(c.x, 0, 0));
        else
            scene.Sphere("target", Vec3(c.x, 0, 0));
        scene.Start();
        EXPECT_EQ(scene.physics.OverlapSphere(Vec3(0), 1.0f).size(), c.found ? 1u : 0u);
    }
    // A box's corner is further than its face.
    PhysicsScene scene;
    scene.Box("target", Vec3(1.2f, 1.2f, 0));  // corner at (0.7, 0.7): 0.99 from the origin
    scene.Start();
    EXPECT_EQ(scene.physics.OverlapSphere(Vec3(0), 1.0f).size(), 1u);
    EXPECT_EQ(scene.physics.OverlapSphere(Vec3(0), 0.98f).size(), 0u);
}

TEST(PhysicsWorldOverlap, LayerMaskAndCreationOrder) {
    PhysicsScene scene;
    // Built-in names only: the layer table is shared by the whole process.
    const int enemy = Layers::NameToLayer("Water");
    const int shot = Layers::NameToLayer("UI");
    // Created far to near: the order stays creation order, not distance.
    scene.Sphere("far enemy", Vec3(2.5f, 0, 0)).gameObject().layer = enemy;
    scene.Sphere("shot", Vec3(0.5f, 0, 0)).gameObject().layer = shot;
    scene.Sphere("near enemy", Vec3(0, 0, 0.5f)).gameObject().layer = enemy;
    scene.Sphere("top layer", Vec3(0, 1, 0)).gameObject().layer = 31;
    scene.Sphere("bad layer", Vec3(0, -1, 0)).gameObject().layer = 40;
    scene.Start();

    const auto query = [&](LayerMask mask) {
        return Names(scene.physics.OverlapSphere(Vec3(0), 3.0f, mask));
    };
    EXPECT_EQ(query(Layers::Mask({"Water"})), (Names_t{"far enemy", "near enemy"}));
    EXPECT_EQ(query(Layers::Mask({"UI", "Water"})), (Names_t{"far enemy", "shot", "near enemy"}));
    EXPECT_EQ(query(LayerMask(1) << 31), (Names_t{"top layer"}));
    EXPECT_EQ(query(engine::kAllLayers), (Names_t{"far enemy", "shot", "near enemy", "top layer"}));
    EXPECT_TRUE(query(0).empty());

    // The out-parameter form clears what it is given.
    std::vector<Collider*> out(3, nullptr);
    scene.physics.OverlapSphere(Vec3(0), 1.0f, Layers::Mask({"Water"}), out);
    EXPECT_EQ(Names(out), (Names_t{"near enemy"}));
    EXPECT_TRUE(scene.physics.OverlapSphere(Vec3(0), -1.0f).empty());
    EXPECT_TRUE(scene.physics.OverlapSphere(Vec3(0), NAN).empty());
}

TEST(PhysicsWorldOverlap, FindsOnlyCollidersThatTakePart) {
    PhysicsScene scene;
    scene.Sphere("on", Vec3(0));
    Collider& disabled = scene.Sphere("disabled", Vec3(0));
    Collider& inactive = scene.Sphere("inactive", Vec3(0));
    Collider& doomed = scene.Sphere("doomed", Vec3(0));
    scene.Start();
    scene.Sphere("not started", Vec3(0));
    disabled.SetEnabled(false);
    inactive.gameObject().SetActive(false);
    scene.world.Destroy(&doomed.gameObject());
    EXPECT_EQ(Names(scene.physics.OverlapSphere(Vec3(0), 1.0f)), (Names_t{"on"}));

    // Back on: found at once, with no Step between.
    disabled.SetEnabled(true);
    inactive.gameObject().SetActive(true);
    scene.Start();
    EXPECT_EQ(Names(scene.physics.OverlapSphere(Vec3(0), 1.0f)),
              (Names_t{"on", "disabled", "inactive", "not started"}));
    scene.world.FlushDestroys();
    EXPECT_EQ(scene.physics.OverlapSphere(Vec3(0), 1.0f).size(), 4u);
}

TEST(PhysicsWorldOverlap, MovedCollidersAreSeenAfterStepOrSync) {
    PhysicsScene scene;
    Collider& c = scene.Sphere("mover", Vec3(0));
    scene.Step();
    c.transform().localPosition = Vec3(10, 0, 0);
    scene.physics.SyncTransforms();
    EXPECT_TRUE(scene.physics.OverlapSphere(Vec3(0), 1.0f).empty());
    EXPECT_EQ(scene.physics.OverlapSphere(Vec3(10, 0, 0), 1.0f).size(), 1u);
    c.transform().localPosition = Vec3(20, 0, 0);
    scene.Step();
    EXPECT_EQ(scene.physics.OverlapSphere(Vec3(20, 0, 0), 1.0f).size(), 1u);
}

// A pooled collider switched off, moved and switched on again between steps (an enemy
// relaunched from the pool) is found where it now stands, once, by a sphere query and a ray;
// one that merely moved keeps its snapshot place until the next step.
TEST(PhysicsWorldOverlap, ColliderSwitchedOnAgainIsFoundWhereItNowStands) {
    PhysicsScene scene;
    Collider& pooled = scene.Sphere("pooled", Vec3(0));
    Collider& still = scene.Sphere("still", Vec3(3, 0, 0));
    scene.Step();
    pooled.gameObject().SetActive(false);
    pooled.transform().localPosition = Vec3(10, 0, 0);
    pooled.gameObject().SetActive(true);
    still.transform().localPosition = Vec3(20, 0, 0);  // moved, not switched
    EXPECT_TRUE(scene.physics.OverlapSphere(Vec3(0), 1.0f).empty());
    EXPECT_EQ(Names(scene.physics.OverlapSphere(Vec3(10, 0, 0), 1.0f)), (Names_t{"pooled"}));
    EXPECT_EQ(Names(scene.physics.OverlapSphere(Vec3(5, 0, 0), 6.0f)),
              (Names_t{"pooled", "still"}));
    engine::RaycastHit hit;
    ASSERT_TRUE(scene.physics.Raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), 100, engine::kAllLayers, hit));
    EXPECT_EQ(hit.collider, &still);  // at its snapshot place, x = 3, before the pooled one
    ASSERT_TRUE(scene.physics.Raycast(Vec3(8, 0, 0), Vec3(1, 0, 0), 100, engine::kAllLayers, hit));
    EXPECT_EQ(hit.collider, &pooled);
    scene.world.Destroy(&pooled.gameObject());
    scene.world.FlushDestroys();
    EXPECT_TRUE(scene.physics.OverlapSphere(Vec3(10, 0, 0), 1.0f).empty());
}

// Many colliders of every kind and size, spread out and clustered: the grid must find exactly
// what testing each collider would, in creation order.
TEST(PhysicsWorldOverlap, AgreesWithTestingEveryCollider) {
    PhysicsScene scene;
    engine::Random random(7);
    std::vector<Collider*> all;
    for (int i = 0; i < 600; ++i) {
        const float spread = i % 3 == 0 ? 4.0f : 60.0f;
        const Vec3 p(random.Range(-spread, spread), random.Range(-1.0f, 1.0f),
                     random.Range(-spread, spread));
        if (i % 4 == 0)
            all.push_back(&scene.Box("box", p, Vec3(random.Range(0.1f, 3.0f), 1, 1),
                                     engine::EulerDegrees(0, random.Range(0.0f, 360.0f), 0)));
        else
            all.push_back(
                &scene.Sphere("sphere", p, i % 50 == 0 ? 25.0f : random.Range(0.05f, 1.0f)));
        all.back()->gameObject().layer = i % 5;
    }
    scene.Step();
    std::vector<Collider*> got;
    for (int q = 0; q < 300; ++q) {
        const Vec3 center(random.Range(-70.0f, 70.0f), 0, random.Range(-70.0f, 70.0f));
        const float radius = q % 10 == 0 ? random.Range(20.0f, 200.0f) : random.Range(0.0f, 6.0f);
        const LayerMask mask = q % 2 ? engine::kAllLayers : 0b10110;
        std::vector<Collider*> want;
        for (Collider* c : all)
            if (((mask >> c->gameObject().layer) & 1u) && c->OverlapsSphere(center, radius))
                want.push_back(c);
        scene.physics.OverlapSphere(center, radius, mask, got);
        ASSERT_EQ(got, want) << "query " << q;
    }
}

TEST(PhysicsWorldRaycast, NearestFirstWithinMaxDistanceOnMaskedLayers) {
    PhysicsScene scene;
    const int hidden = Layers::NameToLayer("Ignore Raycast");
    scene.Box("far", Vec3(0, 0, 10));
    scene.Sphere("near", Vec3(0, 0, 5));
    scene.Sphere("hidden", Vec3(0, 0, 2)).gameObject().layer = hidden;
    scene.Sphere("aside", Vec3(3, 0, 1));
    scene.Start();
    const LayerMask visible = ~Layers::Mask({"Ignore Raycast"});

    RaycastHit hit;
    // Direction of any length: distances stay in world units.
    ASSERT_TRUE(scene.physics.Raycast(Vec3(0), Vec3(0, 0, 7), 100.0f, visible, hit));
    EXPECT_EQ(hit.gameObject->name, "near");
    EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<Collider>());
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);

    ASSERT_TRUE(scene.physics.Raycast(Vec3(0), Vec3(0, 0, 1), 100.0f, engine::kAllLayers, hit));
    EXPECT_EQ(hit.gameObject->name, "hidden");

    struct Case {
        float maxDistance;
        const char* hits;  // null: nothing
    };
    const Case cases[] = {{4.49f, nullptr},
                          {4.5f, "near"},
                          {1000.0f, "near"},
                          {std::numeric_limits<float>::infinity(), "near"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxDistance);
        const bool got = scene.physics.Raycast(Vec3(0), Vec3(0, 0, 1), c.maxDistance, visible, hit);
        EXPECT_EQ(got, c.hits != nullptr);
        if (got && c.hits) {
            EXPECT_EQ(hit.gameObject->name, c.hits);
        }
    }

    // Past "near" (the ray starts beyond it), only the box is left; then nothing behind.
    ASSERT_TRUE(scene.physics.Raycast(Vec3(0, 0, 6), Vec3(0, 0, 1), 100.0f, visible, hit));
    EXPECT_EQ(hit.gameObject->name, "far");
    EXPECT_FLOAT_EQ(hit.distance, 3.5f);
    EXPECT_FALSE(scene.physics.Raycast(Vec3(0, 0, 11), Vec3(0, 0, 1), 100.0f, visible, hit));
    EXPECT_FALSE(scene.physics.Raycast(Vec3(0), Vec3(0), 100.0f, visible, hit));
    EXPECT_FALSE(scene.physics.Raycast(Vec3(0), Vec3(0, 0, 1), 100.0f, 0, hit));
}

TEST(PhysicsWorldRaycast, StartingInsideHitsAtDistanceZero) {
    PhysicsScene scene;
    scene.Sphere("outer", Vec3(0), 5.0f);
    scene.Box("inner", Vec3(0, 0, 2));
    scene.Start();
    RaycastHit hit;
    ASSERT_TRUE(
        scene.physics.Raycast(Vec3(0, 0, 1), Vec3(0, 0, 1), 10.0f, engine::kAllLayers, hit));
    EXPECT_EQ(hit.gameObject->name, "outer");
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.point, Vec3(0, 0, 1));
    // Inside both: the older one wins the tie.
    ASSERT_TRUE(
        scene.physics.Raycast(Vec3(0, 0, 2), Vec3(1, 0, 0), 10.0f, engine::kAllLayers, hit));
    EXPECT_EQ(hit.gameObject->name, "outer");
}

TEST(PhysicsWorldRaycast, TurnedBoxIsHitOnItsTurnedFace) {
    PhysicsScene scene;
    // A 2 x 1 x 1 box turned 90 degrees about y lies along z: its -x face is 0.5 from its centre.
    scene.Box("wall", Vec3(0, 0, 5), Vec3(2, 1, 1), engine::EulerDegrees(0, 90, 0));
    scene.Start();
    RaycastHit hit;
    ASSERT_TRUE(
        scene.physics.Raycast(Vec3(-5, 0, 5.9f), Vec3(1, 0, 0), 10.0f, engine::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    EXPECT_FALSE(
        scene.physics.Raycast(Vec3(-5, 0, 6.1f), Vec3(1, 0, 0), 10.0f, engine::kAllLayers, hit));
    // A 45-degree box meets a ray along x on its corner, sqrt(2)/2 from the centre.
    PhysicsScene diamond;
    diamond.Box("diamond", Vec3(5, 0, 0), Vec3(1), engine::EulerDegrees(0, 45, 0));
    diamond.Start();
    ASSERT_TRUE(diamond.physics.Raycast(Vec3(0), Vec3(1, 0, 0), 10.0f, engine::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(0.5f), 1e-5f);
}
