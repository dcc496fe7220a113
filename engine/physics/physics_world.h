// PhysicsWorld: the world's colliders, their trigger contacts, and sphere and ray queries.
//
// One per World, owned by the runtime, found by colliders through world.Get<PhysicsWorld>().
// A collider takes part while it is enabled and started and its object is active in the
// hierarchy and not waiting to be destroyed (Collider::takesPart).
//
// Places: contacts and queries use a snapshot of where the taking-part colliders stand (the
// broadphase, which keeps its cells and moves only what crossed into others). Step takes it
// afresh; between Steps, a collider started, enabled or activated
// since is found where it stands at the query (so new and re-enabled ones are found at once,
// without taking the whole snapshot again), and the next query takes the snapshot again once
// a collider was destroyed. A collider that merely moved since is found where it stood at the
// snapshot: call SyncTransforms() after moving colliders when a query in the same step must
// see the new places. Enabled flags, activity and layers are always read at the query itself.
//
// Order: every result is in creation order of the colliders (registration order; colliders
// that existed before the PhysicsWorld are taken in object, then component order).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/physics/broadphase.h"
#include "engine/physics/collider.h"
#include "engine/physics/ray.h"
#include "engine/physics/shape.h"

namespace engine {

class World;
class GameObject;

class PhysicsWorld {
  public:
    // Registers itself as the world's PhysicsWorld and takes in the colliders already there.
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Colliders on layers in `mask` that touch or overlap the sphere (distance <= radius + r),
    // in creation order, so "the first result" is the oldest collider. `out` is cleared first.
    void OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                       std::vector<Collider*>& out) const;
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                         LayerMask mask = kAllLayers) const;

    // The nearest hit within maxDistance (a hit at exactly maxDistance counts) on a layer in
    // `mask`; equal distances go to the older collider. The direction need not be normalised;
    // a zero direction hits nothing. A ray that starts inside a collider hits it at distance 0.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                 RaycastHit& hit) const;
    bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& hit) const {
        return Raycast(ray.origin, ray.direction, maxDistance, mask, hit);
    }

    // Trigger contacts, once per step after every Update. A pair of taking-part colliders on
    // different hierarchy roots, at least one a trigger, that overlaps now and did not at the
    // last Step (or whose collider was enabled or activated since) is a new contact. New
    // contacts are reported in creation order of the pair (older collider first, then the
    // other): every component of the older collider's object gets OnTriggerEnter(newer), then
    // every component of the newer one's object gets OnTriggerEnter(older). Before each call
    // both colliders must still take part; once one does not (a callback switched it off),
    // the rest of that contact is dropped. A contact no one heard of is offered again at the
    // next Step if it still holds. Calling Step from inside a callback does nothing.
    void Step();

    // Takes the snapshot of places now (see above).
    void SyncTransforms();

    // Registered colliders, taking part or not.
    size_t colliderCount() const { return colliders_.size() - removed_; }
    World& world() const { return world_; }

  private:
    friend class Collider;

    struct Proxy {
        Collider* collider;
        GameObject* object;
        const GameObject* root;
        WorldShape shape;
        uint64_t id;
        uint32_t serial;
        uint32_t slot;  // index in colliders_
        bool trigger;
    };
    void Unlist(Collider& c) const;
    // A pair by the stable ids of its colliders (idA < idB), and the enabling it belongs to.
    struct Contact {
        uint64_t idA, idB;
        uint32_t serialA, serialB;
        uint32_t slotA, slotB;  // valid during one Step only
    };

    void Register(Collider& c);
    void Unregister(Collider& c);
    void MarkDirty() { dirty_ = true; }
    // A collider started, enabled or activated since the snapshot: queries test it where it
    // stands until the next snapshot.
    void NoteJoined(Collider& c);
    bool Joined(const Collider& c) const { return c.joinedSnapshot_ == snapshotSerial_; }

    void Compact();
    void RebuildSnapshot() const;
    void EnsureSnapshot() const {
        if (dirty_) RebuildSnapshot();
    }
    // The collider in `slot` if it is still this contact's collider and still takes part.
    Collider* Live(uint32_t slot, uint64_t id, uint32_t serial) const;
    // False when the contact was dropped before anyone heard of it.
    bool Report(const Contact& c);

    World& world_;
    std::vector<Collider*> colliders_;  // registration order; null once removed
    std::vector<uint64_t> ids_;         // ascending, alongside colliders_
    size_t removed_ = 0;                // nulls in colliders_
    uint64_t nextId_ = 1;
    bool stepping_ = false;

    // The snapshot: a cache, so queries stay const.
    mutable std::vector<Proxy> proxies_;  // by broadphase handle
    mutable Broadphase broadphase_;
    mutable bool dirty_ = true;
    mutable std::vector<Collider*> joined_;  // since the snapshot, each once
    mutable uint32_t snapshotSerial_ = 1;

    std::vector<Contact> current_;   // this Step's overlaps, sorted by (idA, idB)
    std::vector<Contact> previous_;  // the last Step's, likewise
};

}  // namespace engine
