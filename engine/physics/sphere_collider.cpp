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
    return WorldShape::Sphere(t.TransformPoint(center), std::abs(radius) * scale);
}

}  // namespace engine
