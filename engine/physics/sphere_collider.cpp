// SphereCollider: its world-space sphere.
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

WorldShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    const Vec3 s = glm::abs(t.lossyScale());
    const float scale = std::max({s.x, s.y, s.z});
    // A centred sphere (the usual case) stands at its object's position: no rotation needed.
    const bool centred = center.x == 0 && center.y == 0 && center.z == 0;
    return WorldShape::Sphere(centred ? t.position() : t.TransformPoint(center),
                              std::abs(radius) * scale);
}

}  // namespace engine
