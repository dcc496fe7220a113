// StatsHelper: the stat values with the boosts, on top of the generated tables.
#include "game/economy/stats_helper.h"

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "game/economy/abilities.h"
#include "game/economy/formatting.h"
#include "game/economy/research_manager.h"
#include "game/economy/stat_tables.h"
#include "game/progress/the_tower.h"

// Answers a stat query in three steps: pick a level, read its value from the shared tables, then
// apply whichever boost is running. Awake has to come first, since it publishes the object through
// Instance and TheTower::StatsSlot and finds the two boosts. Price, wave and formatting calls
// forward to free functions, while the loot price also gathers research state and writes two flags
// back to the tower.
StatsHelper* StatsHelper::Instance = nullptr;

void StatsHelper::Awake() {
    Instance = this;
    TheTower::StatsSlot = this;
    Tables();  // build the tables before anyone's start-up asks
    boostMorale = GetComponent<BoostMorale>();
    boostStamina = GetComponent<BoostStamina>();
}

void StatsHelper::OnDestroy() {
    // Each pointer is cleared only while it still names this object, so a helper registered later
    // stays reachable.
    if (Instance == this) Instance = nullptr;
    if (TheTower::StatsSlot == this) TheTower::StatsSlot = nullptr;
}

float StatsHelper::GetStatValue(Stat stat, int statLevel) const {
    int level = statLevel;
    if (level == -1) {
        const TheTower* tower = TheTower::Instance;
        const int i = Index(stat);
        // Without a tower, or for a stat outside the record, the level falls back to 0.
        level = tower && i >= 0 && i < int(tower->TowerStats.size()) ? tower->TowerStats[i] : 0;
    }
    // Speed at level 20 gives 1.5 - 20 * 0.025 = 1.0; an active morale boost then takes
    // attackSpeedModifier off that.
    float value = StatValueAtLevel(stat, level);
    // The boosts raise what they boost; the morale boost also shortens the shot interval.
    const bool morale = boostMorale && boostMorale->AbilityActive();
    const bool stamina = boostStamina && boostStamina->AbilityActive();
    switch (stat) {
        case Stat::Attack:
            if (morale) value += boostMorale->damageModifier;
            break;
        case Stat::Speed:
            if (morale) value -= boostMorale->attackSpeedModifier;
            break;
        case Stat::Firewall:
            if (stamina) value += boostStamina->defenceModifier;
            break;
        default:
            break;
    }
    return value;
}

int StatsHelper::GetStatMaxLevel(Stat stat) const {
    // The leading :: picks the free function; without it the member would call itself endlessly.
    return ::GetStatMaxLevel(stat);
}

int StatsHelper::GetPrice(int levelIndex) const {
    return ::GetPrice(levelIndex);
}

float StatsHelper::GetWaveDifficultyValue(int waveIndex) const {
    return ::GetWaveDifficultyValue(waveIndex);
}

int StatsHelper::GetLootPricePerUnit(Loot loot) const {
    std::array<bool, kResearchCount> complete{};
    // With no manager every entry stays false, so the price is the base one and neither flag is
    // raised.
    if (ResearchManager* research = ResearchManager::Instance)
        for (int r = 0; r < kResearchCount; ++r)
            complete[r] = research->IsResearchUnlocked(Research(r));
    const LootPrice price = LootPricePerUnit(loot, complete);
    if (TheTower* tower = TheTower::Instance) {
        if (price.setUpgradedFiring) tower->upgradedFiring = true;
        if (price.setShockWaveUnlocked) tower->ShockWaveUnlocked = true;
    }
    return price.price;
}

std::string StatsHelper::ToReadable(int value) {
    return ::ToReadable(int32_t(value));
}
std::string StatsHelper::ToReadable(float value) {
    return ::ToReadable(value);
}
std::string StatsHelper::GetTimeStringFromFloat(float time, bool includeSecond) {
    return ::GetTimeStringFromFloat(time, includeSecond);
}

void StatsHelper::ListBindings(engine::BindingList& out) const {
    // Found on its own object at awake.
    out.Add("boostMorale", boostMorale);
    out.Add("boostStamina", boostStamina);
}
