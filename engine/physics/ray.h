// Rays, ray-cast hits, and the camera ray through a point of the screen.
#pragma once

#include <cmath>

#include "engine/core/math.h"

namespace engine {

class Collider;
class GameObject;

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length when made by CameraRay
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // unit; faces back along the ray for a ray that starts inside
    float distance = 0;    // world units from the origin along the ray
};

// The unit vector along d; false when d is zero or not finite (a ray with no direction).
inline bool UnitDirection(const Vec3& d, Vec3& unit) {
    const float len = glm::length(d);
    if (!(len > 0) || !std::isfinite(len)) return false;
    unit = d / len;
    return true;
}

// The ray from a perspective camera's eye through a point of the screen.
//   screenPoint: pixels, (0,0) at the TOP-left corner, x to the right, y DOWN (as pointer
//                input arrives); screenSize is the full screen in the same pixels.
//   camera:      looks along its local +Z, with +Y up and +X to the right.
//   verticalFovDegrees: the full vertical field of view; aspect: width / height of the view.
// The screen's centre gives the camera's forward; its edges lie at half the field of view.
// The direction is unit length. A zero screen size counts as the centre.
Ray CameraRay(const Vec3& cameraPosition, const Quat& cameraRotation, float verticalFovDegrees,
              float aspect, const Vec2& screenPoint, const Vec2& screenSize);

}  // namespace engine
