// SpawnManager: spawn points by zone, and the pool of enemies.
#include "game/mission/spawn_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/mission/enemy.h"

// Each spawn draws an angle inside the current zone, reuses the first pooled enemy that is not
// alive or instantiates one, launches it and moves on to the next zone. The pool grows only when
// every enemy in it is alive.
SpawnManager* SpawnManager::Instance = nullptr;

void SpawnManager::Awake() {
    Instance = this;
    enemiesPool_.reserve(64);
}

void SpawnManager::OnDestroy() {
    // A newer manager may have taken Instance over; it must not be cleared then.
    if (Instance == this) Instance = nullptr;
}

void SpawnManager::SpawnEnemy(EnemyType type, Difficulty diff) {
    const float r = world().random().Range(0.0f, ZONE_ANGLE);
    // With zoneIndex_ 2 and r 10 the angle is 154 degrees, which lies in zone 2's range of 144 to
    // 216.
    const float a = glm::radians(r + float(zoneIndex_) * ZONE_ANGLE);
    // Angle 0 on the forward axis, growing towards +x seen from above.
    const engine::Vec3 point(SPAWN_DISTANCE * std::sin(a), 0, SPAWN_DISTANCE * std::cos(a));
    Enemy* enemy = GetEnemy(type);
    if (enemy) {
        enemy->Reset();
        enemy->SetDifficulty(diff);
        enemy->transform().SetPosition(point);
        enemy->LaunchEnemy();
    }
    // The zone advances even when no enemy could be made.
    zoneIndex_ = (zoneIndex_ + 1) % AMNT_ZONES;
}

Enemy* SpawnManager::GetEnemy(EnemyType) {
    for (Enemy* e : enemiesPool_)
        if (!e->isAlive) return e;
    // The index is drawn at random, so the requested type has no influence.
    const int i = world().random().Range(0, kEnemyTypeCount);
    engine::GameObject* copy =
        world().Instantiate(enemyPrefabs[size_t(i)], engine::Vec3(0), engine::kIdentity);
    Enemy* enemy = copy ? copy->GetComponent<Enemy>() : nullptr;
    if (!enemy) {
        if (copy) world().Destroy(copy);
        return nullptr;
    }
    enemiesPool_.push_back(enemy);
    return enemy;
}

bool SpawnManager::IsAnyEnemyActive() const {
    return std::none_of(enemiesPool_.begin(), enemiesPool_.end(),
                        [](const Enemy* e) { return e->isAlive; });
}
