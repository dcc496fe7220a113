// Rotation helpers on top of glm.
#include "engine/core/math.h"

#include <cmath>

namespace engine {

// Converts between Euler angles and quaternions, and builds look rotations and capped steps.
// ToEulerDegrees reads the angles from the matrix of the product that EulerDegrees forms, so both
// must keep the same axis order. Zero lengths are caught before any division.
Quat EulerDegrees(float x, float y, float z) {
    const Quat qx = glm::angleAxis(glm::radians(x), Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(glm::radians(y), Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of EulerDegrees (Y * X * Z order).
    const glm::mat3 m = glm::mat3_cast(q);
    const float sx = -m[2][1];
    const float x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 or -90, y and z turn about the same axis, so y takes the whole turn and z
        // is 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto deg = [](float r) {
        float d = glm::degrees(r);
        return d < 0 ? d + 360.0f : d;
    };
    return {deg(x), deg(y), deg(z)};
}

Quat LookRotation(const Vec3& dir, const Vec3& up) {
    const float len = glm::length(dir);
    if (len < 1e-9f) return kIdentity;
    const Vec3 f = dir / len;
    Vec3 r = glm::cross(up, f);
    // When dir runs along up, the cross product vanishes, so the Z axis stands in.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    const Vec3 d = to - from;
    const float dist = glm::length(d);
    if (dist <= maxStep || dist == 0.0f) return to;
    return from + d / dist * maxStep;
}

}  // namespace engine
