// The stat, price and wave curves as pure functions: where levels become numbers.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>

#include "game/progress/game_types.h"

// The game's named constants. Kept in a namespace so that they never clash with
// other files' capitalised names.
namespace stat_constants {

inline constexpr float BASE_ATTACK = 1.0f;
inline constexpr float BASE_RANGE = 12.5f;
inline constexpr float GAIN_RANGE = 0.25f;
inline constexpr float BASE_SPEED = 1.5f;
inline constexpr float GAIN_SPEED = 0.025f;
inline constexpr float BASE_HITPOINT = 10.0f;
inline constexpr float BASE_REGEN = 1.0f;
inline constexpr float BASE_CRITCHANCE = 0.01f;
inline constexpr float GAIN_CRITCHANCE = 0.01f;
inline constexpr float BASE_CRITDAMAGE = 50.0f;
inline constexpr float GAIN_CRITDAMAGE = 5.0f;
inline constexpr float BASE_LUCK = 0.25f;
inline constexpr float GAIN_LUCK = 0.005f;

inline constexpr int MAX_ATTACK = 200;
inline constexpr int MAX_RANGE = 50;
inline constexpr int MAX_SPEED = 50;
inline constexpr int MAX_HITPOINT = 200;
inline constexpr int MAX_REGEN = 200;
inline constexpr int MAX_CRITCHANCE = 80;
inline constexpr int MAX_CRITDAMAGE = 50;
inline constexpr int MAX_LUCK = 50;

inline constexpr int MAX_SKILL_LEVEL = 200;  // length of the level and price tables
inline constexpr int MAX_WAVE_LEVEL = 500;   // length of the wave table

// Exponent divisors of the three curves.
inline constexpr float LEVEL_VALUES_SCALE = 20.0f;
inline constexpr float PRICE_VALUES_SCALE = 15.0f;
inline constexpr float WAVE_VALUES_SCALE = 50.0f;

}  // namespace stat_constants

using LevelTable = std::array<int32_t, stat_constants::MAX_SKILL_LEVEL>;
using WaveTable = std::array<int32_t, stat_constants::MAX_WAVE_LEVEL>;

// Fill one table from its closed formula in strict single precision, with the
// float running sum (and its rounding past 2^24) that the game's numbers carry.
void GenerateLevelValuesArray(LevelTable& out);
void GeneratePriceValuesArray(LevelTable& out);
void GenerateWaveDifficultyArray(WaveTable& out);

// The three tables, built once. Every read clamps its index into the table,
// since levels and waves may come from a loaded save.
struct StatTables {
    LevelTable levelValues{};    // growth curve of Attack, Firewall and Regen
    LevelTable priceValues{};    // Bitcoin price of raising any stat from level i
    WaveTable waveDifficulty{};  // hit-point and damage multiplier of wave i

    int32_t LevelValue(int index) const;
    int32_t PriceValue(int index) const;
    int32_t WaveDifficulty(int index) const;
};

// Built on first use (in the generation order Level, Price, Wave) and never changed.
const StatTables& Tables();

// Value of a stat at a level, without boosts; the level is clamped into 0..199
// (200, the level after the last upgrade, reads 199). A Stat outside the
// enumeration gives -1.
float StatValueAtLevel(Stat stat, int level);

// Maximum level of a stat; -1 for a Stat outside the enumeration.
int GetStatMaxLevel(Stat stat);

// Bitcoin price of the upgrade bought at levelIndex (same curve for every stat).
int GetPrice(int levelIndex);

// Multiplier of wave waveIndex; waves past the table use its last entry.
float GetWaveDifficultyValue(int waveIndex);

// Bitcoin for one unit of loot before research; 0 for a Loot outside the enumeration.
int LootBasePrice(Loot loot);

// The unit price with research bonuses, and the two record flags that the
// price computation switches on (never off): the caller sets them on the tower.
struct LootPrice {
    int32_t price = 0;
    bool setUpgradedFiring = false;     // ShotUpgrade is complete
    bool setShockWaveUnlocked = false;  // ShockWave is complete
};
LootPrice LootPricePerUnit(Loot loot, const std::array<bool, kResearchCount>& researchComplete);

// The rate a complete research adds to loot prices (0.2 is +20%); 0 for one that adds none.
float LootPriceBonus(Research research);

// The three tables as CSV: "table,index,value", then the level, price and wave rows.
void WriteTablesCsv(std::ostream& out);
