// Collider: participation, per-collider queries and registration with the physics world.
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

bool Collider::takesPart() const {
    const GameObject& o = gameObject();
    return enabled() && started() && !o.destroyRequested() && o.activeInHierarchy();
}

// The radius test also refuses NaN. A negative radius has to stop here, because the sphere test
// squares the sum of the radii and would lose its sign.
bool Collider::OverlapsSphere(const Vec3& sphereCenter, float radius) const {
    return radius >= 0 && ShapeOverlapsSphere(worldShape(), sphereCenter, radius);
}

bool Collider::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                       RaycastHit& hit) const {
    Vec3 dir;
    if (!(maxDistance >= 0) || !UnitDirection(direction, dir)) return false;
    float distance = 0;
    Vec3 normal;
    if (!RaycastShape(worldShape(), origin, dir, maxDistance, distance, normal)) return false;
    // The query is const, but a hit hands out a mutable collider, hence the cast.
    hit.collider = const_cast<Collider*>(this);
    hit.gameObject = &gameObject();
    hit.point = origin + dir * distance;
    hit.normal = normal;
    hit.distance = distance;
    return true;
}

void Collider::OnEnable() {
    // Step compares this serial with the one kept in the previous contact, so a pair still
    // touching after a re-enable is reported again.
    ++enableSerial_;
    if (auto* physics = world().Get<PhysicsWorld>()) physics->NoteJoined(*this);
}

void Collider::Start() {
    // Both hooks report because takesPart needs enabled and started; NoteJoined ignores a repeat
    // within one snapshot.
    if (auto* physics = world().Get<PhysicsWorld>()) physics->NoteJoined(*this);
}

void Collider::OnAttached() {
    if (auto* physics = world().Get<PhysicsWorld>()) physics->Register(*this);
}

void Collider::OnDetached() {
    if (auto* physics = world().Get<PhysicsWorld>()) physics->Unregister(*this);
}

}  // namespace engine
