// Enemy: one piece of malware on the field. Walks from its spawn point to the tower on the
// game clock, hits the tower at its attack rate, takes the tower's shots, and on death may
// drop loot before it is switched off to wait in the spawner's pool.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/progress/game_types.h"

namespace engine {
class GameObject;
class Collider;
}  // namespace engine
class TheTower;

class Enemy : public engine::Component {
  public:
    // The portal shows for this many engine seconds after each launch.
    static constexpr float PORTAL_SECONDS = 2.5f;

    // Set in the template. hitpoint and damage are the values at wave value 1 and
    // multiplier 1 until the first launch, then the current ones.
    EnemyType type = EnemyType::Worm;
    float hitpoint = 1;
    float attackPerSec = 1;
    float damage = 1;
    float timeToTower = 10;  // seconds of game clock for the walk
    bool isAlive = false;
    engine::GameObject* portal = nullptr;

    void Reset();
    void SetDifficulty(Difficulty diff);
    void LaunchEnemy();
    void TakeDamage(float amount, bool critical);

    // Launches so far: a projectile that saw another count aims at a relaunched enemy no more.
    uint32_t launchCount() const { return launchCount_; }
    float transition() const { return transition_; }
    engine::Vec3 startPos() const { return startPos_; }
    engine::Vec3 endPos() const { return endPos_; }
    float baseHitpoint() const { return baseHitpoint_; }
    float baseDamage() const { return baseDamage_; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    void RemoveEnemy();
    void ShowImpact();
    void UpdatePortal();

    TheTower* theTower = nullptr;
    engine::Vec3 startPos_{0, 0, 0};
    engine::Vec3 endPos_{0, 0, 0};
    float baseHitpoint_ = 0;
    float baseDamage_ = 0;
    float transition_ = 0;
    double lastHit = 0;        // game clock
    double portalShownAt = 0;  // engine time of the creation or the last launch
    uint32_t launchCount_ = 0;
    std::string damageText_;  // kept, so a hit's number allocates nothing
};
