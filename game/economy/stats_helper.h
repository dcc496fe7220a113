// StatsHelper: where levels become numbers. Owns the level, price and wave tables and
// answers every stat value (boosts included), price, wave multiplier and loot price.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/progress/game_types.h"
#include "game/progress/the_tower.h"

class BoostMorale;
class BoostStamina;

class StatsHelper : public engine::Component, public TowerStatsSlot {
  public:
    static constexpr int MAX_SKILL_LEVEL = 200;
    static constexpr int MAX_WAVE_LEVEL = 500;

    static StatsHelper* Instance;

    std::vector<std::string> lootSprites;  // icon name per Loot kind

    // statLevel -1 reads the record's current level. The boosts raise what they boost.
    float GetStatValue(Stat stat, int statLevel = -1) const;
    float FullHitpoints() const override { return GetStatValue(Stat::Firewall, -1); }
    int GetStatMaxLevel(Stat stat) const;
    int GetPrice(int levelIndex) const;
    float GetWaveDifficultyValue(int waveIndex) const;
    // Research bonuses included; switches on the tower's two research flags.
    int GetLootPricePerUnit(Loot loot) const;
    static std::string ToReadable(int value);
    static std::string ToReadable(float value);
    static std::string GetTimeStringFromFloat(float time, bool includeSecond);

    void Awake() override;
    void OnDestroy() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    BoostMorale* boostMorale = nullptr;
    BoostStamina* boostStamina = nullptr;
};
