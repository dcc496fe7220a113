// TowerCombat: the tower's regeneration, its attack step and shots, and what its damage
// sets off in a mission. Fills the tower's combat slot while the mission scene lives.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/progress/the_tower.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class BoostMorale;

class TowerCombat : public engine::Component, public TowerCombatSlot {
  public:
    void Awake() override;
    void OnDestroy() override;

    void CombatStep(TheTower& tower) override;
    void OnTowerDamaged(TheTower& tower) override;

  private:
    void RegenerateHitpoint(TheTower& tower);
    void AttackStep(TheTower& tower);
    void ShootEnemy(TheTower& tower, engine::GameObject& target);
    TheTower* filled_ = nullptr;              // the tower whose slot this fills
    BoostMorale* boostMorale_ = nullptr;      // on the tower's object
    std::vector<engine::Collider*> inRange_;  // the attack query's results, kept between shots
};
