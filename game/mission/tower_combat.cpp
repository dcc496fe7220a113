// The tower's combat: regeneration, the attack step, its shots and the damage it takes.
#include "game/mission/tower_combat.h"

#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/economy/abilities.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/hud_link.h"
#include "game/mission/enemy.h"
#include "game/mission/game_manager.h"
#include "game/mission/mission_pool.h"
#include "game/mission/projectile.h"
#include "game/progress/vorn_time.h"

namespace {
float Value(Stat stat) {
    return StatsHelper::Instance ? StatsHelper::Instance->GetStatValue(stat, -1) : 0;
}
engine::LayerMask EnemyMask() {
    static const engine::LayerMask mask = engine::Layers::Mask({"Enemy"});
    return mask;
}
}  // namespace

void TowerCombat::Awake() {
    if (TheTower* tower = TheTower::Instance) {
        tower->SetCombat(this);
        filled_ = tower;
        boostMorale_ = tower->GetComponent<BoostMorale>();
    }
}

void TowerCombat::OnDestroy() {
    // The tower outlives the mission; it must not keep a slot that points here. At quit the
    // tower may already be gone, which its cleared instance shows.
    if (filled_ && TheTower::Instance == filled_ && filled_->combat() == this)
        filled_->SetCombat(nullptr);
    filled_ = nullptr;
}

void TowerCombat::CombatStep(TheTower& tower) {
    RegenerateHitpoint(tower);
    AttackStep(tower);
}

void TowerCombat::RegenerateHitpoint(TheTower& tower) {
    const double now = VornTime::Time();
    if (!TimerPast(now - tower.lastRegen, TheTower::REGEN_TICK)) return;
    // Regen is hit points per five seconds; a tick adds a tenth of it.
    tower.Hitpoint += (Value(Stat::Regen) / 5) * TheTower::REGEN_TICK;
    const float max = Value(Stat::Firewall);
    if (tower.Hitpoint > max) tower.Hitpoint = max;
    hud::UpdateHealthBar();
    tower.lastRegen = now;
}

void TowerCombat::AttackStep(TheTower& tower) {
    const double now = VornTime::Time();
    if (!TimerPast(now - tower.lastAttack, double(Value(Stat::Speed)))) return;
    auto* physics = tower.world().Get<engine::PhysicsWorld>();
    if (!physics) return;
    const engine::Vec3 here = tower.transform().position();
    physics->OverlapSphere(here, Value(Stat::Range), EnemyMask(), inRange_);
    // Nearest first; a tie keeps the earlier result.
    engine::GameObject* target = nullptr;
    float best = 0;
    for (engine::Collider* c : inRange_) {
        const engine::Vec3 d = c->transform().position() - here;
        const float dist = glm::dot(d, d);
        if (!target || dist < best) {
            target = &c->gameObject();
            best = dist;
        }
    }
    // Nothing in range: the next frame may shoot as soon as something comes in.
    if (!target) return;
    ShootEnemy(tower, *target);
    tower.lastAttack = now;
}

void TowerCombat::ShootEnemy(TheTower& tower, engine::GameObject& target) {
    Enemy* enemy = target.GetComponent<Enemy>();
    const engine::Vec3 p = target.transform.position();
    const float len = glm::length(p);
    const engine::Vec3 n = len > 0 ? p / len : engine::Vec3(0, 0, 1);
    const engine::Vec3 at(n.x, tower.GetTowerHeight(), n.z);
    const std::string& prefab =
        tower.upgradedFiring ? tower.projectilePrefab2 : tower.projectilePrefab1;
    engine::GameObject* shot = MissionPool::Instance
                                   ? MissionPool::Instance->Take(prefab, at, engine::kIdentity)
                                   : tower.world().Instantiate(prefab, at, engine::kIdentity);
    Projectile* projectile = shot ? shot->GetComponent<Projectile>() : nullptr;

    float d = Value(Stat::Attack);
    const BoostMorale* boostMorale = boostMorale_;
    if (boostMorale && boostMorale->AbilityActive()) d += d * boostMorale->damageModifier;
    const float u = tower.world().random().Value();
    bool critical = false;
    if (u <= Value(Stat::CritChance)) {
        d += d * (Value(Stat::CritDamage) / 100);
        critical = true;
    } else if (tower.upgradedFiring) {
        d += d;  // the upgraded shot doubles non-critical shots only
    }
    if (!projectile) return;
    projectile->LaunchProjectile(enemy, d, critical);
    if (GameManager::Instance) ++GameManager::Instance->record.shotsFired;
}

void TowerCombat::OnTowerDamaged(TheTower& tower) {
    hud::SpawnClickedVFX();
    // Exactly 0 hit points still stand.
    if (tower.Hitpoint < 0 && GameManager::Instance) GameManager::Instance->OnTowerDeath();
}
