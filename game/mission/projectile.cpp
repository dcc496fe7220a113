// Projectile: flight, arrival and giving itself back.
#include "game/mission/projectile.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/economy/stats_helper.h"
#include "game/mission/enemy.h"
#include "game/mission/mission_pool.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"

void Projectile::LaunchProjectile(Enemy* target, float damage, bool critical) {
    if (TheTower* tower = TheTower::Instance) tower->ShootAudio();
    damage_ = damage;
    target_ = target;
    critical_ = critical;
    targetLaunch_ = target ? target->launchCount() : 0;
    isLaunched_ = true;
    hasTarget_ = target != nullptr;
    lastTargetPos_ = target ? target->transform().position() : transform().position();
}

float Projectile::SpeedFactor() {
    const StatsHelper* stats = StatsHelper::Instance;
    if (!stats) return MIN_SPEED_FACTOR;
    const float s0 = stats->GetStatValue(Stat::Speed, 0);
    const float s = stats->GetStatValue(Stat::Speed, -1);
    return s0 != 0 ? std::max((s0 - s) / s0, MIN_SPEED_FACTOR) : MIN_SPEED_FACTOR;
}

// Once lost, a target is never chased again. A relaunched enemy counts as switched off
// (it is another enemy now): the aim stays where this one last saw it.
void Projectile::LoseTarget(const Enemy* target) {
    if (target && target->launchCount() == targetLaunch_)
        lastTargetPos_ = target->transform().position();
    hasTarget_ = false;
}

void Projectile::Update() {
    if (!isLaunched_) return;
    Enemy* target = target_.get();
    if (hasTarget_) {
        if (!target || !target->gameObject().activeInHierarchy() ||
            target->launchCount() != targetLaunch_)
            LoseTarget(target);
        else
            lastTargetPos_ = target->transform().position();
    } else if (target && target->launchCount() == targetLaunch_) {
        // Still switched off where it fell: read again every frame, as while it lived.
        lastTargetPos_ = target->transform().position();
    }
    const engine::Vec3 aim = lastTargetPos_;
    const float dt = VornTime::DeltaTime();
    const engine::Vec3 at =
        engine::MoveTowards(transform().position(), aim, SpeedFactor() * speed * dt * dt);
    const engine::Vec3 facing = aim - at;
    if (glm::dot(facing, facing) > 1e-12f)
        transform().SetPositionAndRotation(at, engine::LookRotation(facing));
    else
        transform().SetPosition(at);
    if (glm::distance(at, aim) < ARRIVAL_DISTANCE) OnArrival();
}

void Projectile::OnArrival() {
    Enemy* target = target_.get();
    const bool hit = hasTarget_ && target;
    isLaunched_ = false;
    if (hit) target->TakeDamage(damage_, critical_);
    if (MissionPool* pool = MissionPool::Instance)
        pool->Release(&gameObject());
    else
        world().Destroy(&gameObject());
}

void Projectile::OnDisable() {
    // Back in the pool: a kept copy waits for its next launch.
    isLaunched_ = false;
    hasTarget_ = false;
    target_.reset();
}
