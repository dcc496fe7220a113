// Transform: local position, rotation and scale relative to the parent; world values derived.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition{0, 0, 0};
    Quat localRotation = kIdentity;
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetPositionAndRotation(const Vec3& p, const Quat& r) {
        SetPosition(p);
        SetRotation(r);
    }

    Vec3 forward() const { return Forward(rotation()); }
    Vec3 up() const { return Up(rotation()); }
    Vec3 right() const { return Right(rotation()); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));
    // Rotates about a world axis through a world point (an orbiting camera).
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    // Changes whenever the world position, rotation or scale may have changed (never 0): a
    // caller holding a value derived from them can keep it while this stays the same.
    uint64_t worldVersion() const {
        Refresh();
        return version_;
    }

  private:
    // The local fields are public, so a change is found by comparing them with the ones the
    // cached world values were made from, after the parent's own check.
    void Refresh() const;
    // A new parent may stand where an old one was freed, with the same version.
    friend class GameObject;
    void ForgetParent() { cached_ = false; }

    GameObject& owner_;
    mutable bool cached_ = false;
    mutable uint64_t version_ = 0;  // counts this transform's recomputations
    mutable const Transform* seenParent_ = nullptr;
    mutable uint64_t seenParentVersion_ = 0;
    mutable Vec3 seenPosition_{0, 0, 0};
    mutable Quat seenRotation_ = kIdentity;
    mutable Vec3 seenScale_{1, 1, 1};
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Quat worldRotation_ = kIdentity;
    mutable Vec3 worldScale_{1, 1, 1};
};

}  // namespace engine
