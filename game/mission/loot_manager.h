// LootManager: which loot kinds can drop in this mission, the drop itself, the defeat reward.
#pragma once

#include <bitset>

#include "engine/core/component.h"
#include "game/progress/game_types.h"

namespace engine {
class GameObject;
}

class LootManager : public engine::Component {
  public:
    static constexpr int GOLD_ON_LOSS_PER_WAVE = 100;
    static LootManager* Instance;

    engine::GameObject* lootContainer = nullptr;  // child i is the row of kind i

    int GetUnlockedLootAmount() const;
    // An index outside the loot kinds is ignored; the mission goes on.
    void UnlockLoot(int lootIndex);
    // One unit of a random unlocked kind; nothing when none is unlocked.
    void DropItem();
    void RewardOnDefeat(Difficulty diff);

    void Awake() override;
    void OnDestroy() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    std::bitset<kLootCount> unlockedLoots;
};
