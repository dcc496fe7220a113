// The tower's combat: regeneration, the attack step, its shots and the damage it takes.
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/economy/abilities.h"
#include "game/economy/stats_helper.h"
#include "game/mission/enemy.h"
#include "game/mission/game_manager.h"
#include "game/mission/mission_pool.h"
#include "game/mission/projectile.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"
#include "game/ui/game_ui.h"
#include "game/ui/hud_link.h"

namespace {
// Reads as 0 while there is no StatsHelper, so callers need no null check of their own.
float Value(Stat stat) {
    return StatsHelper::Instance ? StatsHelper::Instance->GetStatValue(stat, -1) : 0;
}
engine::LayerMask EnemyMask() {
    static const engine::LayerMask mask = engine::Layers::Mask({"Enemy"});
    return mask;
}
}  // namespace

// Adds at most one tick per call and restarts the timer from now, so a long frame is not made up
// with extra ticks. A Regen of 20 adds 20 / 5 * 0.5 = 2 hit points, cut off at the Firewall value.
void TheTower::RegenerateHitpoint() {
    const double now = VornTime::Time();
    if (!TimerPast(now - lastRegen, REGEN_TICK)) return;
    // Regen is hit points per five seconds; a tick adds a tenth of it.
    Hitpoint += (Value(Stat::Regen) / 5) * REGEN_TICK;
    const float max = Value(Stat::Firewall);
    if (Hitpoint > max) Hitpoint = max;
    hud::UpdateHealthBar();
    lastRegen = now;
}

void TheTower::AttackStep() {
    const double now = VornTime::Time();
    // The Speed value is the wait between shots in game-clock seconds, so a smaller value fires
    // faster.
    if (!TimerPast(now - lastAttack, double(Value(Stat::Speed)))) return;
    auto* physics = world().Get<engine::PhysicsWorld>();
    if (!physics) return;
    const engine::Vec3 here = transform().position();
    physics->OverlapSphere(here, Value(Stat::Range), EnemyMask(), inRange_);
    // Nearest first; a tie keeps the earlier result.
    engine::GameObject* target = nullptr;
    float best = 0;
    for (engine::Collider* c : inRange_) {
        const engine::Vec3 d = c->transform().position() - here;
        // The squared distance gives the same order as the true one and needs no square root.
        const float dist = glm::dot(d, d);
        if (!target || dist < best) {
            target = &c->gameObject();
            best = dist;
        }
    }
    // Nothing in range: the next frame may shoot as soon as something comes in.
    if (!target) return;
    ShootEnemy(*target);
    lastAttack = now;
}

void TheTower::ShootEnemy(engine::GameObject& target) {
    Enemy* enemy = target.GetComponent<Enemy>();
    const engine::Vec3 p = target.transform.position();
    const float len = glm::length(p);
    // The direction is taken from the world origin: a target at (3, 0, 4) puts the shot at x 0.6,
    // z 0.8, at the tower's height. A target exactly at the origin would divide by zero, hence the
    // fixed direction.
    const engine::Vec3 n = len > 0 ? p / len : engine::Vec3(0, 0, 1);
    const engine::Vec3 at(n.x, GetTowerHeight(), n.z);
    const std::string& prefab = upgradedFiring ? projectilePrefab2 : projectilePrefab1;
    engine::GameObject* shot = MissionPool::Instance
                                   ? MissionPool::Instance->Take(prefab, at, engine::kIdentity)
                                   : world().Instantiate(prefab, at, engine::kIdentity);
    Projectile* projectile = shot ? shot->GetComponent<Projectile>() : nullptr;

    float d = Value(Stat::Attack);
    // The boost comes before the critical roll, so a critical hit multiplies the boosted damage:
    // 100 with a modifier of 0.5 is 150, and a CritDamage of 50 makes that 225.
    if (boostMorale && boostMorale->AbilityActive()) d += d * boostMorale->damageModifier;
    const float u = world().random().Value();
    bool critical = false;
    // CritChance is compared with the roll as it stands, while CritDamage is a percentage.
    if (u <= Value(Stat::CritChance)) {
        d += d * (Value(Stat::CritDamage) / 100);
        critical = true;
    } else if (upgradedFiring) {
        d += d;  // the upgraded shot doubles non-critical shots only
    }
    // Leaving only here means the random draw is used up even when no projectile was made; such a
    // shot is not counted.
    if (!projectile) return;
    projectile->LaunchProjectile(enemy, d, critical);
    if (GameManager::Instance) ++GameManager::Instance->record.shotsFired;
}

// OnTowerDeath is called by each hit that leaves Hitpoint below 0, not just the first.
void TheTower::TakeDamage(float amount) {
    Hitpoint -= amount;
    TakeDamageAudio();
    hud::UpdateHealthBar();
    if (GameUI::Instance) GameUI::Instance->SpawnClickedVFX();
    // Exactly 0 hit points still stand.
    if (Hitpoint < 0 && GameManager::Instance) GameManager::Instance->OnTowerDeath();
}
