// The mission's meshes and effects. Meshes are built once and shared by every copy.
#include "game/scenes/game_looks.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui.h"
#include "game/mission/enemy.h"
#include "game/scenes/enemy_meshes.h"
#include "game/ui/hit_sparks.h"
#include "game/ui/mission_looks.h"
#include "game/ui/tower_light.h"

namespace scenes::looks {

namespace {
namespace v = game_values;
using MeshPtr = std::shared_ptr<engine::Mesh>;

// The mesh is held by shared pointer while the colour belongs to this object's renderer, so copies
// share geometry and can still differ in tint. EnemyBody and Projectile fetch that renderer
// afterwards to set its rim or glow. Unlit parts don't come through here, because they name their
// shader when adding the renderer.
void AddMesh(engine::GameObject& o, const MeshPtr& mesh, const engine::Vec4& colour) {
    o.AddComponent<engine::MeshFilter>(mesh);
    o.AddComponent<engine::MeshRenderer>(colour);
}
}  // namespace

// Every line of the grid in one mesh, so the grid is one draw.
MeshPtr GridMesh(bool major) {
    auto m = std::make_shared<engine::Mesh>();
    const auto line = engine::MakePlane(v::kGridLine * (major ? 2.0f : 1.0f), 2 * v::kGridReach);
    // 40 / 2 gives n = 20, so the loop visits 41 positions from -40 to 40, the tower's own axes
    // included.
    const int n = int(v::kGridReach / v::kGridStep);
    for (int i = -n; i <= n; ++i) {
        // Each position goes into exactly one of the two meshes. With a major line every 5 steps,
        // i = -20, -15 ... 20 gives 9 major positions, 10 units apart, and the other 32 are minor.
        // The remainder of a negative multiple is also 0, so both sides of the origin match.
        if ((i % v::kGridMajorEvery == 0) != major) continue;
        const float at = float(i) * v::kGridStep;
        engine::AppendMesh(*m, *line, glm::translate(glm::mat4(1), engine::Vec3(at, 0, 0)));
        // The matrix turns the strip about its own centre first and then moves it along z.
        // Swapping the two would swing the offset round to the x axis as well.
        engine::AppendMesh(*m, *line,
                           glm::rotate(glm::translate(glm::mat4(1), engine::Vec3(0, 0, at)),
                                       glm::radians(90.0f), engine::Vec3(0, 1, 0)));
    }
    return m;
}

void Ground(engine::GameObject& o) {
    AddMesh(o, engine::MakePlane(v::kGroundSize, v::kGroundSize), v::kGroundColour);
    for (const bool major : {false, true}) {
        engine::GameObject& grid = o.world().CreateObject(major ? "GridMajor" : "Grid", &o);
        // Small separate heights keep the ground, the minor grid and the major grid from
        // flickering where they overlap; the major lines win at crossings.
        grid.transform.localPosition = {0, major ? 0.012f : 0.01f, 0};
        grid.AddComponent<engine::MeshFilter>(GridMesh(major));
        grid.AddComponent<engine::MeshRenderer>(major ? v::kGridMajorColour : v::kGridColour,
                                                "Unlit")
            .glow = major ? v::kGridMajorGlow : 0.0f;
    }
}

void SpawnPad(engine::GameObject& o) {
    static const MeshPtr mesh = engine::MakeBox(v::kSpawnPadSize);
    // Four segments make a square frame whose corners, not sides, lie at the outer radius of 1.1.
    // Being static, both meshes are built on the first call and reused by later pads.
    static const MeshPtr mark =
        engine::MakeRing(v::kSpawnPadSize.x * 0.5f - 0.12f, v::kSpawnPadSize.x * 0.5f, 4);
    AddMesh(o, mesh, v::kSpawnPadColour);
    engine::GameObject& edge = o.world().CreateObject("PadMark", &o);
    // The pad's origin is its centre, so half its height plus 0.01 puts the mark just above the
    // top face.
    edge.transform.localPosition = {0, v::kSpawnPadSize.y * 0.5f + 0.01f, 0};
    // A four-sided ring turned to lie along the pad's edges.
    edge.transform.localRotation = engine::EulerDegrees(0, 45, 0);
    // The square's sides are 1.1 x 1.414 = 1.556 long; scaling by the root of 2 brings them to the
    // pad's 2.2 and leaves the border 0.12 wide.
    edge.transform.localScale = engine::Vec3(1.41421356f, 1, 1.41421356f);
    edge.AddComponent<engine::MeshFilter>(mark);
    edge.AddComponent<engine::MeshRenderer>(v::kPadMarkColour, "Unlit").glow = v::kPadMarkGlow;
}

void RangeAndTower(engine::World& world) {
    // A ring of outer radius 1, so its scale is the range it shows. At 12.5 the band is 0.12 wide;
    // at other scales its width changes in proportion.
    static const MeshPtr ring = engine::MakeRing(1 - v::kRangeRingWidth / 12.5f, 1, 96);
    engine::GameObject& range = world.CreateObject("RangeRing");
    // Above both grid layers, which lie at 0.01 and 0.012.
    range.transform.localPosition = {0, 0.02f, 0};
    range.AddComponent<engine::MeshFilter>(ring);
    range.AddComponent<engine::MeshRenderer>(v::kRangeRingColour, "Unlit").glow = v::kRangeRingGlow;
    range.AddComponent<RangeRing>();

    static const MeshPtr shell = engine::MakeCylinder(0.5f, 1, 24);
    engine::GameObject& glow = world.CreateObject("TowerGlow");
    glow.AddComponent<engine::MeshFilter>(shell);
    engine::MeshRenderer& shellLook =
        glow.AddComponent<engine::MeshRenderer>(v::kTowerGlow, "Unlit");
    TowerGlow& g = glow.AddComponent<TowerGlow>();
    g.glow = v::kTowerGlow;
    g.flash = v::kTowerFlash;
    TowerLight& light = glow.AddComponent<TowerLight>();
    light.shell = &shellLook;
    light.glow = v::kTowerGlowStrength;

    WallCrowd& crowd = world.CreateObject("WallCrowd").AddComponent<WallCrowd>();
    crowd.spacing = v::kWallSpacing;
    crowd.rowGap = v::kWallRowGap;

    engine::GameObject& fall = world.CreateObject("TowerFall");
    fall.transform.localPosition = {0, 1, 0};
    engine::EmitterSettings s;
    s.rate = 0;
    s.burst = v::kFallBurst;
    s.lifetime = v::kFallLifetime;
    s.startSpeed = v::kFallSpeed;
    s.startSize = v::kFallSize;
    s.startColor = v::kFallStart;
    s.endColor = v::kFallEnd;
    s.duration = v::kFallLifetime;
    s.maxParticles = v::kFallBurst;
    s.shapeRadius = 0.6f;
    // With no steady rate and no play on awake, the blast stays still until it is started through
    // the pointer given to TowerFall.
    s.playOnAwake = false;
    TowerFall& f = fall.AddComponent<TowerFall>();
    f.blast = &fall.AddComponent<engine::ParticleSystem>(s);
    f.hide = &glow;
}

void EnemyBody(engine::GameObject& body, const v::EnemyTemplate& t) {
    // Only the body child is scaled, so the enemy's collider, bar and sparks keep their own sizes.
    body.transform.localScale = engine::Vec3(t.size);
    AddMesh(body, EnemyMesh(t.type), t.colour);
    body.GetComponent<engine::MeshRenderer>()->rim = v::kEnemyRim;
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
    // The opening 24 plus 30 per second over a 0.6 s life come to about 42 alive at once, which
    // fits under the cap of 48.
    s.maxParticles = v::kPortalMaxParticles;
    portal.AddComponent<engine::ParticleSystem>(s);
}

void Projectile(engine::GameObject& o, const v::ProjectileTemplate& t) {
    static const MeshPtr normal = engine::MakeSphere(v::kProjectile.radius, 12, 8);
    static const MeshPtr upgraded = engine::MakeSphere(v::kProjectileUpgraded.radius, 12, 8);
    // The mesh is chosen by prefab name and the template's radius is not read here, so a further
    // kind of shot needs a mesh of its own or it is drawn at the normal 0.15.
    const MeshPtr& mesh = t.prefab == v::kProjectileUpgraded.prefab ? upgraded : normal;
    AddMesh(o, mesh, t.colour);
    o.GetComponent<engine::MeshRenderer>()->glow = v::kShotGlow;
    engine::EmitterSettings trail;
    trail.rate = v::kTrailRate;
    trail.lifetime = v::kTrailLifetime;
    trail.startSpeed = 0.3f;
    trail.startSize = v::kTrailSize;
    trail.startColor = t.colour;
    // The same colour at zero alpha, so a spark fades out without changing hue.
    trail.endColor = engine::Vec4(engine::Vec3(t.colour), 0);
    trail.duration = 0;  // while the shot flies
    // 40 per second for 0.22 s keeps about 9 sparks alive, just under this cap.
    trail.maxParticles = v::kTrailMaxParticles;
    o.AddComponent<engine::ParticleSystem>(trail);
    engine::GameObject& glow = o.world().CreateObject("Glow", &o);
    // The glow reuses the shot's mesh, so it grows with it: radius 0.36 round a normal shot, 0.53
    // round an upgraded one.
    glow.transform.localScale = engine::Vec3(v::kShotGlowScale);
    glow.AddComponent<engine::MeshFilter>(mesh);
    engine::Vec4 c = t.colour;
    c.w = v::kShotGlowAlpha;
    glow.AddComponent<engine::MeshRenderer>(c, "Unlit");
}

void EnemyExtras(engine::GameObject& enemy, engine::GameObject& body, const v::EnemyTemplate& t) {
    engine::World& w = enemy.world();
    engine::GameObject& bar = w.CreateObject("HealthBar", &enemy);
    // The body's centre is at half its size, so its top is at t.size above the feet. A Ransomware
    // of 1.5 has its bar at 1.85.
    bar.transform.localPosition = {0, t.size + v::kHealthBarLift, 0};
    // Brings the 80 x 12 image down to 1.6 x 0.24 world units.
    bar.transform.localScale = engine::Vec3(v::kHealthBarScale);
    const auto image = [&](const char* name, engine::Color c) -> engine::Image& {
        engine::GameObject& o = w.CreateObject(name, &bar);
        o.AddComponent<engine::RectTransform>().sizeDelta = v::kHealthBarSize;
        auto& i = o.AddComponent<engine::Image>();
        i.color = c;
        i.raycastTarget = false;
        i.worldSpace = true;
        return i;
    };
    image("Back", v::kHealthBarBack);
    engine::Image& fill = image("Fill", v::kHealthBarFill);
    bar.SetActive(false);
    engine::GameObject& sparks = w.CreateObject("Sparks", &enemy);
    sparks.transform.localPosition = {0, t.size * 0.5f, 0};
    engine::EmitterSettings s;
    s.rate = 0;
    s.burst = v::kSparkBurst;
    s.lifetime = v::kSparkLifetime;
    s.startSpeed = v::kSparkSpeed;
    s.startSize = v::kSparkSize;
    s.startColor = v::kSparkStart;
    s.endColor = v::kSparkEnd;
    s.duration = v::kSparkLifetime;
    s.maxParticles = v::kSparkBurst;
    s.playOnAwake = false;
    HitSparks& hits = enemy.AddComponent<HitSparks>();
    // Looked up on the enemy itself, so Enemy must be added before this call or the pointer is
    // null.
    hits.enemy = enemy.GetComponent<Enemy>();
    hits.sparks = &sparks.AddComponent<engine::ParticleSystem>(s);
    EnemyLook& look = enemy.AddComponent<EnemyLook>();
    look.enemy = enemy.GetComponent<Enemy>();
    // These pointers lead to this copy's own children, so each enemy's look drives only its own
    // body and bar.
    look.body = &body;
    look.bar = &bar;
    look.fill = &fill;
    look.minDrawnWidth = v::kEnemyMinDrawnWidth;
}

// Unlike the hit sparks and the tower's fall, this one leaves playOnAwake at its default and
// passes no pointer on for a later start.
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
