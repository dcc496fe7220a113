// Camera ray: screen pixels (top-left origin) to a world-space ray from the eye.
#include "engine/physics/ray.h"

#include <cmath>

namespace engine {

Ray CameraRay(const Vec3& cameraPosition, const Quat& cameraRotation, float verticalFovDegrees,
              float aspect, const Vec2& screenPoint, const Vec2& screenSize) {
    // Normalised device coordinates: -1..1, +y up, so the screen's y is flipped.
    const float nx = screenSize.x > 0 ? 2.0f * screenPoint.x / screenSize.x - 1.0f : 0.0f;
    const float ny = screenSize.y > 0 ? 1.0f - 2.0f * screenPoint.y / screenSize.y : 0.0f;
    const float halfHeight = std::tan(glm::radians(verticalFovDegrees) * 0.5f);
    const Vec3 local(nx * halfHeight * aspect, ny * halfHeight, 1.0f);
    return {cameraPosition, glm::normalize(cameraRotation * local)};
}

}  // namespace engine
