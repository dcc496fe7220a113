// LootManager: the loot kinds of this mission, the drop of a killed enemy, the defeat reward.
#include "game/mission/loot_manager.h"
#include "game/progress/saturate.h"

#include <algorithm>
#include <limits>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/combat_text_manager.h"
#include "game/feedback/hud_link.h"
#include "game/mission/game_manager.h"
#include "game/progress/the_tower.h"

LootManager* LootManager::Instance = nullptr;

namespace {

// A dropped item's icon rises from above the tower for a moment.
constexpr float kIconAboveTower = 2.5f;
constexpr float kIconRise = 1;          // units per second
constexpr float kIconDuration = 1.25f;  // seconds

}  // namespace

void LootManager::Awake() {
    Instance = this;
    unlockedLoots.reset();
}

void LootManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

int LootManager::GetUnlockedLootAmount() const {
    return int(unlockedLoots.count());
}

void LootManager::UnlockLoot(int lootIndex) {
    if (lootIndex < 0 || lootIndex >= kLootCount) return;
    unlockedLoots.set(size_t(lootIndex));
    if (lootContainer && lootIndex < lootContainer->childCount())
        lootContainer->GetChild(lootIndex)->SetActive(true);
}

void LootManager::DropItem() {
    const int n = GetUnlockedLootAmount();
    TheTower* tower = TheTower::Instance;
    if (n == 0 || !tower || tower->Loots.size() < size_t(kLootCount)) return;
    // The r-th unlocked kind: the unlocked kinds are a prefix, so this is kind r itself.
    int r = world().random().Range(0, n);
    int k = 0;
    for (; k < kLootCount; ++k)
        if (unlockedLoots.test(size_t(k)) && r-- == 0) break;
    tower->Loots[size_t(k)] = SaturatingAdd(tower->Loots[size_t(k)], 1);
    hud::UpdateLootContainer(k);

    CombatTextManager* texts = CombatTextManager::Instance;
    const StatsHelper* stats = StatsHelper::Instance;
    if (texts && stats && size_t(k) < stats->lootSprites.size())
        texts->Show(stats->lootSprites[size_t(k)],
                    {0, tower->GetTowerHeight() + kIconAboveTower, 0}, {0, kIconRise, 0},
                    kIconDuration);
}

void LootManager::RewardOnDefeat(Difficulty diff) {
    TheTower* tower = TheTower::Instance;
    const GameManager* director = GameManager::Instance;
    if (!tower || !director || tower->Currencies.empty()) return;
    // Waves come from the director and may come from a save: 64 bits, and never negative.
    const int64_t waves =
        std::max<int64_t>(int64_t(director->currentWave) - director->StartingWave, 0);
    int32_t& bitcoin = tower->Currencies[Index(Currency::Bitcoin)];
    bitcoin = SaturatingAdd(bitcoin, int64_t(diff) * waves * GOLD_ON_LOSS_PER_WAVE);
    hud::UpdateCurrenciesText();
}

void LootManager::ListBindings(engine::BindingList& out) const {
    out.Add("lootContainer", lootContainer);
}
