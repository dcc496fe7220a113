// SpawnManager: places enemies on a circle of radius 20 around the tower, one zone of 72
// degrees after the other, and keeps every enemy it ever made in a pool for reuse.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/progress/game_types.h"

class Enemy;

class SpawnManager : public engine::Component {
  public:
    static constexpr float ZONE_ANGLE = 72.0f;
    static constexpr float SPAWN_DISTANCE = 20.0f;
    static constexpr int AMNT_ZONES = 5;

    static SpawnManager* Instance;

    // One enemy template (prefab name) per EnemyType value, at its index.
    std::array<std::string, kEnemyTypeCount> enemyPrefabs;

    // Places and launches one enemy; `type` does not choose which.
    void SpawnEnemy(EnemyType type, Difficulty diff);
    // True exactly when no enemy of the pool is alive: the field is clear.
    bool IsAnyEnemyActive() const;

    int zoneIndex() const { return zoneIndex_; }
    // Every enemy made in this mission, in creation order.
    const std::vector<Enemy*>& enemiesPool() const { return enemiesPool_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    Enemy* GetEnemy(EnemyType type);

    int zoneIndex_ = 0;
    std::vector<Enemy*> enemiesPool_;
};
