// The "Game" scene: one mission. The frame, then the HUD (so it starts first), then the
// director (with mine placement), the field with its five spawn pads, the spawner, and the
// templates of the enemies, the shots, the impact effect, the shock wave and the land mine.
// Every value comes from game_values.h.
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/world_focus.h"
#include "game/economy/ability_container.h"
#include "game/mission/enemy.h"
#include "game/mission/explosion.h"
#include "game/mission/game_manager.h"
#include "game/mission/mission_pool.h"
#include "game/mission/projectile.h"
#include "game/mission/shock_wave.h"
#include "game/mission/spawn_manager.h"
#include "game/mission/spawn_touch.h"
#include "game/mission/tower_combat.h"
#include "game/mission/use_land_mine.h"
#include "game/scenes/game_hud.h"
#include "game/scenes/game_hud_values.h"
#include "game/scenes/game_looks.h"
#include "game/scenes/game_values.h"
#include "game/scenes/scene_frame.h"
#include "game/scenes/scenes.h"

namespace scenes {

namespace {
namespace v = game_values;
using engine::GameObject;
using engine::World;

// Returns the mine placement, which the field's pads answer to.
SpawnTouch& BuildDirector(World& world, const GameHud& hud) {
    GameObject& o = world.CreateObject("GameManager");
    GameManager& director = o.AddComponent<GameManager>();
    director.recapMenu = hud.recapMenu;
    director.optionMenu = hud.optionMenu;
    director.timePanel = hud.timePanel;
    director.ShockWave = std::string(v::kShockWavePrefab);
    SpawnTouch& touch = o.AddComponent<SpawnTouch>();
    touch.mine = std::string(v::kMinePrefab);
    touch.rayMask = engine::Layers::Mask({"Default"});  // the pads' layer
    touch.SetEnabled(false);                            // until the mine control is used
    director.spawnTouch = &touch;
    UseLandMine& mines = o.AddComponent<UseLandMine>();
    o.AddComponent<TowerCombat>();
    GameManager* d = &director;
    if (hud.optionButton) hud.optionButton->AddListener([d] { d->OnOption(); });
    if (hud.confirmLeaveButton) hud.confirmLeaveButton->AddListener([d] { d->ToHub(); });
    // Keep playing hides the panel again: the same toggle as the option button.
    if (hud.cancelLeaveButton) hud.cancelLeaveButton->AddListener([d] { d->OnOption(); });
    for (size_t i = 0; i < hud.timeButtons.size(); ++i)
        if (engine::Button* b = hud.timeButtons[i]) {
            const float amount = hud.timeAmounts[i];
            b->AddListener([d, amount] { d->ModifyTime(amount); });
        }
    // The shock-wave and mine controls are their ability rows: a use sets off its weapon only
    // when the row's cast went through (price paid, cool-down started).
    if (hud.shockWaveRow) hud.shockWaveRow->AddCastListener([d] { d->DeployShockWave(); });
    if (hud.landMineRow) hud.landMineRow->AddCastListener([&mines] { mines.useMine(); });
    return touch;
}

void BuildField(World& world, SpawnTouch& touch) {
    looks::Ground(world.CreateObject("Ground"));
    looks::RangeAndTower(world);
    for (int i = 0; i < v::kSpawnPadCount; ++i) {
        GameObject& o = world.CreateObject("SpawnPoint");
        const float a = glm::radians(v::kSpawnPadFirstAngle + 72.0f * float(i));
        o.transform.localPosition = {v::kSpawnPadDistance * std::sin(a), v::kSpawnPadSize.y / 2,
                                     v::kSpawnPadDistance * std::cos(a)};
        looks::SpawnPad(o);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = v::kSpawnPadSize;
        box.isTrigger = false;  // a target for the mine tap's ray, not a trigger of its own
        // While a mine waits to be placed, keys reach the pads too.
        o.AddComponent<engine::WorldFocus>().onScreen = [&touch, &o](engine::Rect& ring,
                                                                     engine::Vec2& tapAt) {
            return touch.PadOnScreen(o, ring, tapAt);
        };
    }
}

void BuildSpawner(World& world) {
    SpawnManager& spawner = world.CreateObject("SpawnManager").AddComponent<SpawnManager>();
    for (const auto& t : v::kEnemies) spawner.enemyPrefabs[size_t(t.type)] = t.prefab;
}

void RegisterEnemy(World& world, const v::EnemyTemplate& t) {
    world.RegisterPrefab(std::string(t.prefab), [t](World& w) -> GameObject& {
        GameObject& o = w.CreateObject(std::string(t.prefab));
        o.tag = std::string(v::kEnemyTag);
        o.layer = engine::Layers::NameToLayer(v::kEnemyLayer);
        GameObject& shape = w.CreateObject("Body", &o);
        shape.transform.localPosition = {0, t.size / 2, 0};
        looks::EnemyBody(shape, t);
        GameObject& portal = w.CreateObject("Portal", &o);
        looks::EnemyPortal(portal);
        // Solid, not a trigger: an enemy meets shock waves and mines (triggers both) but never
        // another enemy, so the crowd at the tower costs no contacts.
        auto& body = o.AddComponent<engine::SphereCollider>();
        body.isTrigger = false;
        body.radius = v::kEnemyColliderRadius;
        body.center = {0, t.size / 2, 0};
        Enemy& e = o.AddComponent<Enemy>();
        e.type = t.type;
        e.hitpoint = t.hitpoint;
        e.attackPerSec = t.attackPerSec;
        e.damage = t.damage;
        e.timeToTower = t.timeToTower;
        e.portal = &portal;
        looks::EnemyExtras(o, shape, t);
        return o;
    });
}

void RegisterProjectile(World& world, const v::ProjectileTemplate& t) {
    world.RegisterPrefab(std::string(t.prefab), [t](World& w) -> GameObject& {
        GameObject& o = w.CreateObject(std::string(t.prefab));
        looks::Projectile(o, t);
        o.AddComponent<Projectile>().speed = t.speed;
        return o;
    });
}

// Looks of the two area weapons; meshes are built once and shared by every copy.
void ShockWaveRingLook(GameObject& ring) {
    // Unit radius: the shock wave scales it out to its reach.
    static const std::shared_ptr<engine::Mesh> mesh =
        engine::MakeCylinder(1, v::kShockWaveRingHeight, 48);
    ring.AddComponent<engine::MeshFilter>(mesh);
    ring.AddComponent<engine::MeshRenderer>(v::kShockWaveColour);
}

void MineBodyLook(GameObject& body) {
    static const std::shared_ptr<engine::Mesh> mesh =
        engine::MakeCylinder(v::kMineBodyRadius, v::kMineBodyHeight, 20);
    static const std::shared_ptr<engine::Mesh> light = engine::MakeSphere(0.12f, 10, 6);
    body.AddComponent<engine::MeshFilter>(mesh);
    body.AddComponent<engine::MeshRenderer>(v::kMineColour);
    GameObject& top = body.world().CreateObject("Light", &body);
    top.transform.localPosition = {0, v::kMineBodyHeight / 2, 0};
    top.AddComponent<engine::MeshFilter>(light);
    top.AddComponent<engine::MeshRenderer>(v::kMineLightColour);
}

void MineBlastLook(GameObject& blast) {
    engine::EmitterSettings s;
    s.rate = 0;
    s.burst = v::kBlastBurst;
    s.lifetime = v::kBlastLifetime;
    s.startSpeed = v::kBlastSpeed;
    s.startSize = v::kBlastSize;
    s.startColor = v::kBlastStart;
    s.endColor = v::kBlastEnd;
    s.duration = v::kBlastLifetime;
    s.maxParticles = v::kBlastBurst;
    s.shapeRadius = v::kBlastRadius;
    blast.AddComponent<engine::ParticleSystem>(s);
}

// The burst around the tower: a trigger sphere (off for its first 0.8 s) and a growing ring.
GameObject& BuildShockWaveTemplate(World& w) {
    GameObject& o = w.CreateObject(std::string(v::kShockWavePrefab));
    o.tag = std::string(v::kShockWaveTag);
    o.layer = engine::Layers::NameToLayer(v::kFieldWeaponLayer);
    auto& volume = o.AddComponent<engine::SphereCollider>();
    volume.isTrigger = true;
    volume.radius = v::kShockWaveRadius;
    GameObject& ring = w.CreateObject("Ring", &o);
    ring.transform.localPosition = {0, v::kShockWaveRingHeight / 2, 0};
    ShockWaveRingLook(ring);
    ShockWave& wave = o.AddComponent<ShockWave>();
    wave.col = &volume;
    wave.visual = &ring;
    wave.reach = v::kShockWaveRadius;
    return o;
}

// A land mine: a trigger sphere on its pad, a flat body and the blast, built hidden.
GameObject& BuildMineTemplate(World& w) {
    GameObject& o = w.CreateObject(std::string(v::kMinePrefab));
    o.tag = std::string(v::kMineTag);
    o.layer = engine::Layers::NameToLayer(v::kFieldWeaponLayer);
    auto& volume = o.AddComponent<engine::SphereCollider>();
    volume.isTrigger = true;
    volume.radius = v::kMineRadius;
    GameObject& body = w.CreateObject("Body", &o);
    body.transform.localPosition = {0, v::kSpawnPadSize.y / 2 + v::kMineBodyHeight / 2, 0};
    MineBodyLook(body);
    GameObject& blast = w.CreateObject("Explode", &o);
    blast.transform.localPosition = {0, v::kSpawnPadSize.y / 2 + v::kMineBodyHeight, 0};
    MineBlastLook(blast);
    blast.SetActive(false);
    o.AddComponent<Explosion>().explode = &blast;
    return o;
}

void RegisterTemplates(World& world) {
    for (const auto& t : v::kEnemies) RegisterEnemy(world, t);
    RegisterProjectile(world, v::kProjectile);
    RegisterProjectile(world, v::kProjectileUpgraded);
    world.RegisterPrefab(std::string(v::kImpactPrefab), [](World& w) -> GameObject& {
        GameObject& o = w.CreateObject(std::string(v::kImpactPrefab));
        looks::Impact(o);
        return o;
    });
    world.RegisterPrefab(std::string(v::kShockWavePrefab), BuildShockWaveTemplate);
    world.RegisterPrefab(std::string(v::kMinePrefab), BuildMineTemplate);
}

}  // namespace

void BuildGame(engine::Engine& engine) {
    World& world = engine.world();
    const SceneFrame frame = BuildSceneFrame(world, hud_values::kCameraOffset, v::kCameraLookAt);
    const GameHud hud = BuildGameHud(world, *frame.uiRoot);
    SpawnTouch& mines = BuildDirector(world, hud);
    BuildField(world, mines);
    BuildSpawner(world);
    RegisterTemplates(world);
    world.CreateObject("MissionPool").AddComponent<MissionPool>();
    AddGameCamera(*frame.camera, hud.fieldArea);
    // The arrows turn the camera until Tab (or Enter) brings up the interface's focus.
    engine.ui().arrowsShowFocus = false;
}

}  // namespace scenes
