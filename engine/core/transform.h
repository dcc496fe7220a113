// Transform: local position, rotation and scale relative to the parent; world values derived.
#pragma once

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

  private:
    GameObject& owner_;
};

}  // namespace engine
