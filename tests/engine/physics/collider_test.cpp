// Colliders: their world shapes from the object's transform, and registration.
#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/physics/physics_scene.h"

using engine::Collider;
using engine::EulerDegrees;
using engine::WorldShape;
using physics_test::PhysicsScene;
using physics_test::Vec3;

namespace {
// Compares by component with a small tolerance, since rotations leave rounding errors in the
// results.
void ExpectNear(const Vec3& got, const Vec3& want) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-5f) << "axis " << k;
}
}  // namespace

// The world radius is the local radius times the largest absolute axis of the parent and own
// scales combined. Parent 2 with own (1, 1, 1.5) gives (2, 2, 3), so 0.5 becomes 1.5.
TEST(SphereCollider, RadiusFollowsTheLargestScaleAxis) {
    struct Case {
        Vec3 parentScale, scale;
        float worldRadius;
    };
    const Case cases[] = {
        {Vec3(1), Vec3(1), 0.5f},          {Vec3(1), Vec3(2, 1, 1), 1.0f},
        {Vec3(1), Vec3(1, -3, 1), 1.5f},  // a mirrored axis still counts by size
        {Vec3(2), Vec3(1, 1, 1.5f), 1.5f}, {Vec3(1, 1, 0.1f), Vec3(0.5f), 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldRadius);
        PhysicsScene scene;
        engine::GameObject& parent = scene.world.CreateObject("parent");
        parent.transform.localScale = c.parentScale;
        engine::SphereCollider& s = scene.Sphere("s", Vec3(0), 0.5f, &parent);
        s.transform().localScale = c.scale;
        const WorldShape shape = s.worldShape();
        EXPECT_EQ(shape.kind, WorldShape::Kind::Sphere);
        EXPECT_NEAR(shape.radius, c.worldRadius, 1e-6f);
    }
}

TEST(SphereCollider, CentreIsAnOffsetInLocalSpace) {
    PhysicsScene scene;
    engine::SphereCollider& s = scene.Sphere("s", Vec3(1, 2, 3));
    s.center = Vec3(0, 0, 1);
    s.transform().localRotation = EulerDegrees(0, 90, 0);  // local +z becomes world +x
    s.transform().localScale = Vec3(2);
    // The offset is scaled, turned, then moved: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), and
    // adding the position (1, 2, 3) gives (3, 2, 3).
    ExpectNear(s.worldShape().center, Vec3(3, 2, 3));
    EXPECT_TRUE(s.OverlapsSphere(Vec3(4.5f, 2, 3), 0.5f));
    // This probe lies near (1, 2, 5), where the centre would be if the rotation were ignored.
    EXPECT_FALSE(s.OverlapsSphere(Vec3(1, 2, 5.5f), 0.5f));
}

TEST(BoxCollider, TurnsAndScalesWithItsObject) {
    PhysicsScene scene;
    engine::GameObject& parent = scene.world.CreateObject("parent");
    parent.transform.localRotation = EulerDegrees(0, 45, 0);
    engine::GameObject& child = scene.world.CreateObject("box", &parent);
    child.transform.localRotation = EulerDegrees(0, 45, 0);  // 90 in all: local x is world -z
    child.transform.localScale = Vec3(1, 1, 0.5f);
    auto& box = child.AddComponent<engine::BoxCollider>();
    box.size = Vec3(4, 1, 2);  // in the world: 4 along z, 1 along y, 1 along x

    // Half extents stay in the box's own axes, scaled but not turned: (4, 1, 2) times (1, 1, 0.5),
    // halved. The rotation shows only in the world bounds below.
    ExpectNear(box.worldShape().halfExtents, Vec3(2, 0.5f, 0.5f));
    // A radius of 0 makes this a point test. The box reaches 2 along world z but only 0.5 along x,
    // so 1.9 is inside on one axis and outside on the other.
    EXPECT_TRUE(box.OverlapsSphere(Vec3(0, 0, 1.9f), 0));
    EXPECT_TRUE(box.OverlapsSphere(Vec3(0, 0, -1.9f), 0));
    EXPECT_FALSE(box.OverlapsSphere(Vec3(0.6f, 0, 0), 0));
    EXPECT_FALSE(box.OverlapsSphere(Vec3(1.9f, 0, 0), 0));
    const engine::Aabb b = box.worldAabb();
    ExpectNear(b.min, Vec3(-0.5f, -0.5f, -2));
    ExpectNear(b.max, Vec3(0.5f, 0.5f, 2));

    engine::RaycastHit hit;
    // The direction has length 2, yet the distance comes back in world units: from z = 10 to the
    // face at z = 2 is 8.
    ASSERT_TRUE(box.Raycast(Vec3(0, 0, 10), Vec3(0, 0, -2), 20, hit));
    EXPECT_NEAR(hit.distance, 8, 1e-5f);
    ExpectNear(hit.normal, Vec3(0, 0, 1));
    EXPECT_EQ(hit.collider, &box);
    // A reach of 7.9 stops just short of that face.
    EXPECT_FALSE(box.Raycast(Vec3(0, 0, 10), Vec3(0, 0, -1), 7.9f, hit));
}

TEST(Collider, RegistersWithThePhysicsWorldOfItsWorld) {
    engine::World world;
    // Made before the physics world: taken in when it comes.
    auto& early = world.CreateObject("early").AddComponent<engine::SphereCollider>();
    auto physics = std::make_unique<engine::PhysicsWorld>(world);
    EXPECT_EQ(world.Get<engine::PhysicsWorld>(), physics.get());
    auto& late = world.CreateObject("late").AddComponent<engine::BoxCollider>();
    EXPECT_EQ(physics->colliderCount(), 2u);
    world.AwakePending();
    world.StartPending();
    // Both spheres of interest sit at the origin, and the result lists the colliders in the order
    // they were created.
    EXPECT_EQ(physics->OverlapSphere(Vec3(0), 1.0f), (std::vector<Collider*>{&early, &late}));

    world.Destroy(&early.gameObject());
    // Destroy only queues the object; the flush removes it, and its collider leaves the physics
    // world with it.
    world.FlushDestroys();
    EXPECT_EQ(physics->colliderCount(), 1u);
    EXPECT_EQ(physics->OverlapSphere(Vec3(0), 1.0f), (std::vector<Collider*>{&late}));

    // Without a physics world colliders still work on their own.
    physics.reset();
    // The physics world withdraws itself from the world when it is destroyed, so later lookups get
    // null.
    EXPECT_EQ(world.Get<engine::PhysicsWorld>(), nullptr);
    auto& orphan = world.CreateObject("orphan").AddComponent<engine::SphereCollider>();
    EXPECT_TRUE(orphan.OverlapsSphere(Vec3(0.9f, 0, 0), 0.5f));
    world.Destroy(&orphan.gameObject());
    // This collider was registered with the physics world that is now gone, so its removal must
    // work without one.
    world.Destroy(&late.gameObject());
    world.FlushDestroys();
}
