// BoxCollider: its world-space oriented box.
#include "engine/physics/box_collider.h"

#include "engine/core/transform.h"

namespace engine {

WorldShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    return WorldShape::Box(t.TransformPoint(center), t.rotation(), size * t.lossyScale() * 0.5f);
}

}  // namespace engine
