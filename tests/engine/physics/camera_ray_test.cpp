// CameraRay: screen pixels with a top-left origin to a ray from the camera's eye.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ray.h"

using engine::CameraRay;
using engine::EulerDegrees;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {
const Vec2 kScreen(1600, 900);
const float kAspect = 1600.0f / 900.0f;

float AngleDegrees(const Vec3& a, const Vec3& b) {
    return glm::degrees(
        std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}
}  // namespace

TEST(CameraRay, ScreenCentreIsTheCameraForward) {
    const Quat rotations[] = {engine::kIdentity, EulerDegrees(30, 0, 0), EulerDegrees(0, 120, 0),
                              EulerDegrees(50, -70, 15)};
    for (const Quat& q : rotations) {
        const engine::Ray ray = CameraRay(Vec3(1, 2, 3), q, 60, kAspect, kScreen * 0.5f, kScreen);
        EXPECT_EQ(ray.origin, Vec3(1, 2, 3));
        const Vec3 forward = engine::Forward(q);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(ray.direction[k], forward[k], 1e-5f);
    }
}

TEST(CameraRay, EdgesAndCornersLieAtTheFieldOfView) {
    const float fov = 60;
    const float t = std::tan(glm::radians(fov / 2));
    struct Case {
        const char* what;
        Vec2 point;
        float angle;      // from the forward, in degrees
        float right, up;  // signs of the ray's sideways and upward parts
    };
    const float corner = glm::degrees(std::atan(std::sqrt(t * t * kAspect * kAspect + t * t)));
    const Case cases[] = {
        {"top edge centre", Vec2(800, 0), fov / 2, 0, 1},
        {"bottom edge centre", Vec2(800, 900), fov / 2, 0, -1},
        {"right edge centre", Vec2(1600, 450), glm::degrees(std::atan(t * kAspect)), 1, 0},
        {"top-left corner", Vec2(0, 0), corner, -1, 1},
        {"bottom-right corner", Vec2(1600, 900), corner, 1, -1},
    };
    // A camera turned to look along world +x, so the test also covers the rotation.
    const Quat q = EulerDegrees(0, 90, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 d = CameraRay(Vec3(0), q, fov, kAspect, c.point, kScreen).direction;
        EXPECT_NEAR(glm::length(d), 1.0f, 1e-6f);
        EXPECT_NEAR(AngleDegrees(d, engine::Forward(q)), c.angle, 1e-3f);
        const float right = glm::dot(d, engine::Right(q));
        const float up = glm::dot(d, engine::Up(q));
        EXPECT_EQ(right > 1e-6f ? 1 : (right < -1e-6f ? -1 : 0), c.right);
        EXPECT_EQ(up > 1e-6f ? 1 : (up < -1e-6f ? -1 : 0), c.up);
    }
    // No screen yet: the centre.
    const Vec3 d = CameraRay(Vec3(0), q, fov, kAspect, Vec2(5, 5), Vec2(0)).direction;
    EXPECT_NEAR(AngleDegrees(d, engine::Forward(q)), 0.0f, 1e-3f);
}
