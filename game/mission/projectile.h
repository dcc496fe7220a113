// Projectile: one homing shot of the tower. Flies towards its target on the game clock (the
// frame time squared, as the tower's shots always have), deals its damage on arrival and goes.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class Enemy;

class Projectile : public engine::Component {
  public:
    // Set in the template: distance per frame is f x speed x dt x dt (f the speed factor).
    float speed = 40;
    // Arrival: closer to the aim point than this.
    static constexpr float ARRIVAL_DISTANCE = 1.0f;
    // The speed factor never drops below this.
    static constexpr float MIN_SPEED_FACTOR = 0.6f;

    void LaunchProjectile(Enemy* target, float damage, bool critical);

    float damage() const { return damage_; }
    bool critical() const { return critical_; }
    bool isLaunched() const { return isLaunched_; }
    bool hasTarget() const { return hasTarget_; }
    engine::Vec3 lastTargetPos() const { return lastTargetPos_; }
    // f = max((S0 - S) / S0, 0.6), S0 the shot interval at Speed level 0, S the current one.
    static float SpeedFactor();

    void Update() override;
    void OnDisable() override;

  private:
    void OnArrival();
    void LoseTarget(const Enemy* target);

    float damage_ = 0;
    bool critical_ = false;
    engine::Ref<Enemy> target_;
    uint32_t targetLaunch_ = 0;  // the target's launch count when it was shot at
    bool isLaunched_ = false;
    bool hasTarget_ = false;
    engine::Vec3 lastTargetPos_{0, 0, 0};
};
