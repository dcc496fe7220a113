// Camera: choosing the main camera, and projection in our left-handed world.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

// Main must answer the same whether the cameras are tracked by a render system or found by
// walking the world.
class CameraMain : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam()) rs = std::make_unique<RenderSystem>(world);
    }
    Camera& Add(const char* name, const char* tag = "") {
        GameObject& o = world.CreateObject(name);
        o.tag = tag;
        return o.AddComponent<Camera>();
    }
    World world;
    std::unique_ptr<RenderSystem> rs;
};

TEST_P(CameraMain, PrefersTheTaggedCameraThenTheFirstActiveOne) {
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera& first = Add("overlay");
    Camera& second = Add("other");
    EXPECT_EQ(Camera::Main(world), &first);

    Camera& tagged = Add("main", "MainCamera");
    EXPECT_EQ(Camera::Main(world), &tagged);

    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(world), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &second);

    world.Destroy(&second.gameObject());
    EXPECT_EQ(Camera::Main(world), nullptr);  // destroy requested: already gone for queries
    world.FlushDestroys();
    EXPECT_EQ(Camera::Main(world), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lookup, CameraMain, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tracked" : "Scanned"; });

class CameraProjection : public ::testing::Test {
  protected:
    World world;
    Camera& cam = world.CreateObject("cam").AddComponent<Camera>();
};

TEST_F(CameraProjection, ViewportFollowsTheLeftHandedAxes) {
    cam.fieldOfView = 90;
    cam.aspect = 2;
    // Looking along +Z: right is +X, up is +Y.
    EXPECT_NEAR(glm::length(cam.WorldToViewportPoint({0, 0, 5}) - Vec3(0.5f, 0.5f, 5)), 0, 1e-6f);
    // At 90 degrees the view's top edge at depth 5 is at y = 5, its right edge at x = 10.
    EXPECT_NEAR(glm::length(cam.WorldToViewportPoint({10, 5, 5}) - Vec3(1, 1, 5)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(cam.WorldToViewportPoint({-10, -5, 5}) - Vec3(0, 0, 5)), 0, 1e-5f);
    EXPECT_LT(cam.WorldToViewportPoint({0, 0, -5}).z, 0);  // behind
}

TEST_F(CameraProjection, RayAndMatricesAgreeWithTheViewport) {
    cam.transform().SetPosition({3, 4, -2});
    cam.transform().LookAt({0, 0, 6});
    cam.fieldOfView = 50;
    cam.aspect = 1.5f;
    // A shifted lens moves the picture; rays, points and the GL matrices must move alike.
    for (const Vec2 shift : {Vec2(0, 0), Vec2(-0.19f, 0.07f)}) {
        SCOPED_TRACE(shift.x);
        cam.lensShift = shift;
        const Vec3 looked = cam.WorldToViewportPoint({0, 0, 6});
        EXPECT_NEAR(looked.x, 0.5f + shift.x, 1e-5f);
        EXPECT_NEAR(looked.y, 0.5f + shift.y, 1e-5f);
        const ViewRay centre = cam.ViewportPointToRay(Vec2(0.5f) + shift);
        EXPECT_NEAR(glm::length(centre.direction - cam.transform().forward()), 0, 1e-5f);
        EXPECT_NEAR(glm::distance(centre.origin, cam.transform().position()), cam.nearClip, 1e-5f);

        const glm::mat4 viewProj = cam.ProjectionMatrix() * cam.ViewMatrix();
        for (const Vec2 vp : {Vec2(0.1f, 0.8f), Vec2(0.9f, 0.3f), Vec2(0.5f, 0.05f)}) {
            const ViewRay ray = cam.ViewportPointToRay(vp);
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
            const Vec3 world = ray.origin + ray.direction * 7.0f;
            const Vec3 back = cam.WorldToViewportPoint(world);
            EXPECT_NEAR(back.x, vp.x, 1e-4f);
            EXPECT_NEAR(back.y, vp.y, 1e-4f);
            // The GL matrices put the same point at the same place on screen.
            const glm::vec4 clip = viewProj * glm::vec4(world, 1);
            EXPECT_GT(clip.w, 0);
            EXPECT_NEAR((clip.x / clip.w + 1) / 2, vp.x, 1e-4f);
            EXPECT_NEAR((clip.y / clip.w + 1) / 2, vp.y, 1e-4f);
            EXPECT_GT(clip.z / clip.w, -1);
            EXPECT_LT(clip.z / clip.w, 1);
        }
    }
}

}  // namespace
}  // namespace engine
