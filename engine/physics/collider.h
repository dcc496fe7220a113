// Collider: a trigger volume on an object, the base of SphereCollider and BoxCollider.
//
// A collider registers with the world's PhysicsWorld when it is added to an object (if the
// world has one) and leaves it when the object is destroyed. It takes part in contacts and
// queries only while its component is enabled and started, and its object is active in the
// hierarchy and not waiting to be destroyed.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/ray.h"
#include "engine/physics/shape.h"

namespace engine {

class Collider : public Component {
  public:
    // Contacts are reported for pairs in which at least one collider is a trigger.
    // Queries find triggers and solid colliders alike.
    bool isTrigger = true;
    Vec3 center{0, 0, 0};  // offset in the object's local space (rotated and scaled with it)

    // Where the collider stands now, from its object's world transform. Every query below
    // derives from this, and so does the PhysicsWorld, so they always agree.
    virtual WorldShape worldShape() const = 0;

    Aabb worldAabb() const { return AabbOf(worldShape()); }
    bool OverlapsSphere(const Vec3& sphereCenter, float radius) const;
    // Direction need not be normalised; false for a zero direction or a hit beyond maxDistance.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                 RaycastHit& hit) const;

    bool takesPart() const;

    // Taking part again makes fresh contacts, so the physics world must hear of it.
    void OnEnable() final;
    void Start() final;

  protected:
    void OnAttached() override;
    void OnDetached() override;

  private:
    friend class PhysicsWorld;
    uint64_t physicsId_ = 0;       // registration order in the physics world; 0 = not registered
    uint32_t enableSerial_ = 0;    // bumped on every OnEnable: a contact belongs to one enabling
    uint32_t joinedSnapshot_ = 0;  // the snapshot it joined after (PhysicsWorld::NoteJoined)
    uint32_t proxy_ = UINT32_MAX;  // its box in the physics world's broadphase, while listed
};

}  // namespace engine
