// The mission's meshes and effects. Meshes are built once and shared by every copy.
#include "game/scenes/game_looks.h"

#include <memory>

#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace scenes::looks {

namespace {
namespace v = game_values;
using MeshPtr = std::shared_ptr<engine::Mesh>;

void AddMesh(engine::GameObject& o, const MeshPtr& mesh, const engine::Vec4& colour) {
    o.AddComponent<engine::MeshFilter>(mesh);
    o.AddComponent<engine::MeshRenderer>(colour);
}
}  // namespace

void Ground(engine::GameObject& o) {
    AddMesh(o, engine::MakePlane(v::kGroundSize, v::kGroundSize), v::kGroundColour);
}

void SpawnPad(engine::GameObject& o) {
    static const MeshPtr mesh = engine::MakeBox(v::kSpawnPadSize);
    AddMesh(o, mesh, v::kSpawnPadColour);
}

void EnemyBody(engine::GameObject& body, const v::EnemyTemplate& t) {
    static const MeshPtr mesh = engine::MakeSphere(0.5f, 16, 10);  // unit diameter
    body.transform.localScale = engine::Vec3(t.size);
    AddMesh(body, mesh, t.colour);
}

void EnemyPortal(engine::GameObject& portal) {
    engine::EmitterSettings s;
    s.rate = v::kPortalRate;
    s.burst = v::kPortalBurst;
    s.lifetime = v::kPortalLifetime;
    s.startSpeed = v::kPortalSpeed;
    s.shapeRadius = v::kPortalRadius;
    s.startColor = v::kPortalStart;
    s.endColor = v::kPortalEnd;
    s.duration = 0;  // emits while shown
    s.maxParticles = v::kPortalMaxParticles;
    portal.AddComponent<engine::ParticleSystem>(s);
}

void Projectile(engine::GameObject& o, const v::ProjectileTemplate& t) {
    static const MeshPtr normal = engine::MakeSphere(v::kProjectile.radius, 12, 8);
    static const MeshPtr upgraded = engine::MakeSphere(v::kProjectileUpgraded.radius, 12, 8);
    AddMesh(o, t.prefab == v::kProjectileUpgraded.prefab ? upgraded : normal, t.colour);
}

void Impact(engine::GameObject& o) {
    engine::EmitterSettings s;
    s.rate = 0;
    s.burst = v::kImpactBurst;
    s.lifetime = v::kImpactLifetime;
    s.startSpeed = v::kImpactSpeed;
    s.startSize = v::kImpactSize;
    s.startColor = v::kImpactStart;
    s.endColor = v::kImpactEnd;
    s.duration = v::kImpactLifetime;
    s.maxParticles = v::kImpactBurst;
    o.AddComponent<engine::ParticleSystem>(s);
}

}  // namespace scenes::looks
