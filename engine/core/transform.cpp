// World values of a transform, derived through the parent chain.
#include "engine/core/transform.h"

#include <cstring>

#include "engine/core/game_object.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform : nullptr;
}

namespace {

// Bitwise: -0 and 0 (or two NaNs) are not interchangeable inputs.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void Transform::Refresh() const {
    const Transform* p = parent();
    const uint64_t pv = p ? p->worldVersion() : 0;
    if (cached_ && p == seenParent_ && pv == seenParentVersion_ &&
        Same(localPosition, seenPosition_) && Same(localRotation, seenRotation_) &&
        Same(localScale, seenScale_))
        return;
    seenParent_ = p;
    seenParentVersion_ = pv;
    seenPosition_ = localPosition;
    seenRotation_ = localRotation;
    seenScale_ = localScale;
    // The same operations in the same order as walking the chain afresh.
    if (p) {
        worldPosition_ = p->worldPosition_ + p->worldRotation_ * (p->worldScale_ * localPosition);
        worldRotation_ = p->worldRotation_ * localRotation;
        worldScale_ = p->worldScale_ * localScale;
    } else {
        worldPosition_ = localPosition;
        worldRotation_ = localRotation;
        worldScale_ = localScale;
    }
    cached_ = true;
    ++version_;
}

// A top-level object's world values are its local ones: no cache to check.
Vec3 Transform::position() const {
    if (!owner_.parent()) return localPosition;
    Refresh();
    return worldPosition_;
}

Quat Transform::rotation() const {
    if (!owner_.parent()) return localRotation;
    Refresh();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    if (!owner_.parent()) return localScale;
    Refresh();
    return worldScale_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return position() + rotation() * (lossyScale() * local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    const Vec3 s = lossyScale();
    const Vec3 d = glm::inverse(rotation()) * (world - position());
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
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

}  // namespace engine
