// RenderSystem: the service slot and the component lists it keeps for the renderer.
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace engine {
namespace {

// Checks that a RenderSystem and the components of its World find each other in either order of
// creation: those already attached are collected when the system is built, later ones as they are
// added, and destroyed ones leave the lists. It also covers which system holds the world's service
// slot and the direction in which a Light shines.
TEST(RenderSystem, TracksComponentsFromAttachToDestroy) {
    World world;
    // Made before the system: picked up when it arrives.
    GameObject& early = world.CreateObject("early");
    early.AddComponent<MeshFilter>(MakeBox({1, 1, 1}));
    auto& earlyRenderer = early.AddComponent<MeshRenderer>(Vec4(1, 0, 0, 1));

    auto rs = std::make_unique<RenderSystem>(world);
    EXPECT_EQ(world.Get<RenderSystem>(), rs.get());
    ASSERT_EQ(rs->renderers().size(), 1u);
    EXPECT_EQ(rs->renderers()[0], &earlyRenderer);

    GameObject& late = world.CreateObject("late");
    // No MeshFilter here, yet the renderer is counted: the list follows the component, not whether
    // it has a mesh to draw.
    late.AddComponent<MeshRenderer>();
    late.AddComponent<ParticleSystem>();
    late.AddComponent<Camera>();
    late.AddComponent<Light>();
    EXPECT_EQ(rs->renderers().size(), 2u);
    EXPECT_EQ(rs->particleSystems().size(), 1u);
    EXPECT_EQ(rs->cameras().size(), 1u);
    EXPECT_EQ(rs->lights().size(), 1u);

    world.Destroy(&late);
    world.FlushDestroys();
    EXPECT_EQ(rs->renderers().size(), 1u);
    EXPECT_TRUE(rs->particleSystems().empty());
    EXPECT_TRUE(rs->cameras().empty());
    EXPECT_TRUE(rs->lights().empty());

    rs.reset();
    EXPECT_EQ(world.Get<RenderSystem>(), nullptr);
    // Components that outlive the system find no service and carry on.
    world.Destroy(&early);
    world.FlushDestroys();
}

TEST(RenderSystem, OnlyClearsTheServiceSlotItHolds) {
    World world;
    auto first = std::make_unique<RenderSystem>(world);
    auto second = std::make_unique<RenderSystem>(world);
    // The second system took the slot when it was built, so the first must clear the slot only if
    // it still holds it, or the world would lose a live service.
    first.reset();
    EXPECT_EQ(world.Get<RenderSystem>(), second.get());
}

TEST(Light, ShinesAlongItsObjectsForwardAxis) {
    World world;
    auto& light = world.CreateObject("sun").AddComponent<Light>();
    // A 90 degree turn about X swings the forward axis from +Z to -Y, straight down.
    light.transform().SetRotation(EulerDegrees(90, 0, 0));
    EXPECT_NEAR(glm::distance(light.direction(), Vec3(0, -1, 0)), 0, 1e-6f);
}

}  // namespace
}  // namespace engine
