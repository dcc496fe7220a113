// World values of a transform, derived through the parent chain.
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace engine {

// Recomputes world values on each call by recursing up to the root, caching nothing, so a change
// to an ancestor shows at once. The setters turn world input into the parent's space and store
// only local values.
Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition;
    return p->TransformPoint(localPosition);
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

// Scales multiply axis by axis and ignore the rotations between levels, so the result is
// approximate when a turned child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale : localScale;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return position() + rotation() * (lossyScale() * local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    const Vec3 s = lossyScale();
    const Vec3 d = glm::inverse(rotation()) * (world - position());
    // An axis scaled to zero gives 0 instead of a division by zero, so SetPosition under a
    // flattened parent stores 0 on that axis.
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = parent();
    localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
    SetRotation(LookRotation(worldTarget - position(), up));
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Turning 90 degrees about +Y takes an offset of (0, 0, 1) from the point to (1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

}  // namespace engine
