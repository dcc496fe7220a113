// Enemy: walk, attack, damage, death and the portal.
#include "game/mission/enemy.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/economy/formatting.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/combat_text_manager.h"
#include "game/mission/explosion.h"
#include "game/mission/game_manager.h"
#include "game/mission/loot_manager.h"
#include "game/mission/mission_pool.h"
#include "game/mission/spawn_touch.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"

namespace {
constexpr float kDamageTextSize = 32;
constexpr float kDamageTextRise = 3;  // units per second
constexpr float kDamageTextSeconds = 0.5f;
constexpr float kImpactSeconds = 2;
const engine::Vec3 kImpactLift{0, 1, 0};
const engine::Color kCriticalColour{1, 0, 0, 1};
}  // namespace

void Enemy::Awake() {
    if (portal) portal->SetActive(true);
    // Kept because SetDifficulty overwrites both fields; scaling starts from these values each
    // time.
    baseHitpoint_ = hitpoint;
    baseDamage_ = damage;
    theTower = TheTower::Instance;
    // The creation's own portal: shown for the same time as after a launch.
    portalShownAt = world().time().time;
}

// Puts the walk back to its start and restarts the attack clock. Without it, an enemy launched
// again would keep the old transition_ and could begin its new walk already at the tower.
void Enemy::Reset() {
    transition_ = 0;
    lastHit = VornTime::Time();
}

void Enemy::SetDifficulty(Difficulty diff) {
    const int wave = GameManager::Instance ? GameManager::Instance->currentWave : 0;
    const float v = StatsHelper::Instance ? StatsHelper::Instance->GetWaveDifficultyValue(wave) : 1;
    const float d = float(int32_t(diff));
    hitpoint = (baseHitpoint_ * v) * d;
    damage = (baseDamage_ * v) * d;
}

// The object must already stand at its spawn point, since the walk is measured from there.
// Hitpoints and walk progress are not touched here; they come from SetDifficulty and Reset.
void Enemy::LaunchEnemy() {
    startPos_ = transform().position();
    const float reach = (theTower ? theTower->GetTowerWidth() : TheTower::BASE_TOWER_WIDTH) + 0.3f;
    const float len = glm::length(startPos_);
    // A spawn on the tower's axis has no direction of its own: it walks in from the front.
    const engine::Vec3 dir = len > 0 ? startPos_ / len : engine::Vec3(0, 0, 1);
    // The walk ends on a circle around the world origin, just outside the tower: from (0, 0, 20)
    // with a tower width of 2, reach is 2.3 and the end is (0, 0, 2.3).
    endPos_ = dir * reach;
    // The walk is a straight line at the tower: it faces the tower once per launch.
    const engine::Vec3 towards =
        (theTower ? theTower->transform().position() : engine::Vec3(0)) - startPos_;
    // A squared length this small gives no usable direction, so the old rotation stays.
    if (glm::dot(towards, towards) > 1e-12f) transform().SetRotation(engine::LookRotation(towards));
    gameObject().SetActive(true);
    isAlive = true;
    ++launchCount_;
    portalShownAt = world().time().time;
    UpdatePortal();
}

void Enemy::UpdatePortal() {
    if (!portal) return;
    // The tolerance lets a frame that lands a hair short of PORTAL_SECONDS already count as the
    // end. This timer reads the world's clock, while the walk and the attacks read VornTime.
    const bool shown =
        world().time().time - portalShownAt < double(PORTAL_SECONDS) - kTimerTolerance;
    if (portal->activeSelf() != shown) portal->SetActive(shown);
}

void Enemy::Update() {
    if (!isAlive) return;
    // Progress is a fraction of the walk: with timeToTower at 10, a step of 0.02 s adds 0.002. It
    // keeps growing past 1 after arrival, hence the clamp on the position.
    transition_ += VornTime::DeltaTime() / timeToTower;
    transform().SetPosition(glm::mix(startPos_, endPos_, engine::Clamp01(transition_)));
    UpdatePortal();
    // Two attacks per second give an interval of 0.5 s. The clock has run since Reset, so after a
    // walk longer than the interval the first hit lands on arrival. Setting lastHit to the present
    // means a long frame yields one hit, not several.
    if (transition_ > 1 && TimerPast(VornTime::Time() - lastHit, 1.0 / double(attackPerSec))) {
        lastHit = VornTime::Time();
        if (theTower) theTower->TakeDamage(damage);
    }
}

void Enemy::TakeDamage(float amount, bool critical) {
    hitpoint -= amount;
    if (CombatTextManager* texts = CombatTextManager::Instance) {
        damageText_.clear();
        AppendWhole(damageText_, amount);
        texts->Show(damageText_, int(kDamageTextSize),
                    critical ? kCriticalColour : texts->mainColor, transform().position(),
                    engine::Vec3(0, 1, 0) * kDamageTextRise, kDamageTextSeconds);
    }
    // Exactly zero hitpoints is death too. The death sound belongs to this path alone; enemies
    // removed by a shock wave or a mine do not ask for it here.
    if (hitpoint <= 0) {
        if (theTower) theTower->EnemyDeathAudio();
        ShowImpact();
        RemoveEnemy();
    }
}

void Enemy::OnTriggerEnter(engine::Collider& other) {
    if (!isAlive) return;
    const std::string& tag = other.gameObject().tag;
    // A shock wave removes the enemy whatever hitpoints it has left, without going through
    // TakeDamage, so no damage number appears.
    if (tag == "ShockWave") {
        ShowImpact();
        RemoveEnemy();
    }
    if (tag == "Mine" && isAlive) {
        // Set the mine off from this side too: once this enemy is switched off, the physics
        // world tells the mine nothing of a contact the enemy heard first.
        if (auto* mine = other.gameObject().GetComponent<Explosion>()) mine->Explode();
        ShowImpact();
        if (GameManager* director = GameManager::Instance; director && director->spawnTouch)
            director->spawnTouch->hasSpawned = false;
        RemoveEnemy();
    }
}

void Enemy::ShowImpact() {
    if (!theTower || theTower->impactParticle.empty()) return;
    const engine::Vec3 at = transform().position() + kImpactLift;
    // Either way the effect lasts kImpactSeconds: a pooled copy is released back to the pool after
    // that time, one made without a pool is destroyed.
    if (MissionPool* pool = MissionPool::Instance) {
        pool->Release(pool->Take(theTower->impactParticle, at, engine::kIdentity), kImpactSeconds);
    } else if (engine::GameObject* fx =
                   world().Instantiate(theTower->impactParticle, at, engine::kIdentity)) {
        world().Destroy(fx, kImpactSeconds);
    }
}

// The common end of each death: roll for loot, switch the object off, count the kill. The object
// is not destroyed, so LaunchEnemy can use it again.
void Enemy::RemoveEnemy() {
    const float luck =
        StatsHelper::Instance ? StatsHelper::Instance->GetStatValue(Stat::Luck, -1) : 0;
    if (world().random().Value() <= luck) {
        if (LootManager* loot = LootManager::Instance) {
            // Asked before the drop, so the record counts a drop only if some loot was already
            // unlocked; DropItem is called in both cases.
            const bool drops = loot->GetUnlockedLootAmount() > 0;
            loot->DropItem();
            if (drops && GameManager::Instance) ++GameManager::Instance->record.lootDropped;
        }
    }
    gameObject().SetActive(false);
    isAlive = false;
    if (GameManager::Instance) ++GameManager::Instance->record.kills;
}

void Enemy::ListBindings(engine::BindingList& out) const {
    // The tower is the running one, taken at awake; not a binding.
    out.Add("portal", portal);
}
