// Vector and rotation types of the engine (glm), and the few helpers the game needs.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last).
Quat EulerDegrees(float x, float y, float z);
Vec3 ToEulerDegrees(const Quat& q);
// Rotation whose forward (+Z) looks along dir with +Y as up.
Quat LookRotation(const Vec3& dir, const Vec3& up = Vec3(0, 1, 0));

inline Vec3 Forward(const Quat& q) {
    return q * Vec3(0, 0, 1);
}
inline Vec3 Up(const Quat& q) {
    return q * Vec3(0, 1, 0);
}
inline Vec3 Right(const Quat& q) {
    return q * Vec3(1, 0, 0);
}

// Moves from towards to by at most maxStep, never overshooting.
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep);
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace engine
