// The "Game" scene: one mission. The frame, then the HUD (so it starts first), then the
// director, the field with its five spawn pads, the spawner, and the templates of the
// enemies, the shots and the impact effect. Every value comes from game_values.h.
#include <cmath>
#include <string>

#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "game/mission/enemy.h"
#include "game/mission/game_manager.h"
#include "game/mission/mission_pool.h"
#include "game/mission/projectile.h"
#include "game/mission/spawn_manager.h"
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

void BuildDirector(World& world, const GameHud& hud) {
    GameObject& o = world.CreateObject("GameManager");
    GameManager& director = o.AddComponent<GameManager>();
    director.recapMenu = hud.recapMenu;
    director.optionMenu = hud.optionMenu;
    director.timePanel = hud.timePanel;
    // No shock-wave template and no mine placement yet: both come with a later issue.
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
    if (hud.shockWaveButton) hud.shockWaveButton->AddListener([d] { d->DeployShockWave(); });
}

void BuildField(World& world) {
    looks::Ground(world.CreateObject("Ground"));
    for (int i = 0; i < v::kSpawnPadCount; ++i) {
        GameObject& o = world.CreateObject("SpawnPoint");
        const float a = glm::radians(v::kSpawnPadFirstAngle + 72.0f * float(i));
        o.transform.localPosition = {v::kSpawnPadDistance * std::sin(a), v::kSpawnPadSize.y / 2,
                                     v::kSpawnPadDistance * std::cos(a)};
        looks::SpawnPad(o);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = v::kSpawnPadSize;
        box.isTrigger = false;  // a target for the mine tap's ray, not a trigger of its own
    }
}

void BuildSpawner(World& world) {
    SpawnManager& spawner = world.CreateObject("SpawnManager").AddComponent<SpawnManager>();
    for (const auto& t : v::kEnemies) spawner.enemyPrefabs.emplace_back(t.prefab);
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

void RegisterTemplates(World& world) {
    for (const auto& t : v::kEnemies) RegisterEnemy(world, t);
    RegisterProjectile(world, v::kProjectile);
    RegisterProjectile(world, v::kProjectileUpgraded);
    world.RegisterPrefab(std::string(v::kImpactPrefab), [](World& w) -> GameObject& {
        GameObject& o = w.CreateObject(std::string(v::kImpactPrefab));
        looks::Impact(o);
        return o;
    });
}

}  // namespace

void BuildGame(engine::Engine& engine) {
    World& world = engine.world();
    const SceneFrame frame = BuildSceneFrame(world, hud_values::kCameraOffset, v::kCameraLookAt);
    const GameHud hud = BuildGameHud(world, *frame.uiRoot);
    BuildDirector(world, hud);
    BuildField(world);
    BuildSpawner(world);
    RegisterTemplates(world);
    world.CreateObject("MissionPool").AddComponent<MissionPool>();
    AddGameCamera(*frame.camera);
}

}  // namespace scenes
