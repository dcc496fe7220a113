// Generation and lookups of the stat, price and wave curves, and the loot unit price.
#include "game/economy/stat_tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

#include "game/economy/research_table.h"

using namespace stat_constants;

namespace {

// 2^x rounded once to single precision. exp2f of some C libraries is off by an
// ulp; the double result rounded to float is the correctly rounded value for
// every argument the tables use.
float Exp2f(float x) {
    return static_cast<float>(std::exp2(static_cast<double>(x)));
}

// Float to integer, saturating instead of undefined behaviour out of range.
int32_t SaturatingInt(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

template <std::size_t N>
int32_t Clamped(const std::array<int32_t, N>& table, int index) {
    return table[static_cast<std::size_t>(std::clamp(index, 0, int(N) - 1))];
}

// One linear stat: its float constants and the same values as decimal doubles,
// so base + gain * level is computed in double and rounded once ("0.06", not
// "0.05999999"). The static_asserts keep the two spellings in step.
struct Linear {
    double base;
    double gain;
};
constexpr Linear kRange{12.5, 0.25};
constexpr Linear kSpeed{1.5, -0.025};
constexpr Linear kCritChance{0.01, 0.01};
constexpr Linear kCritDamage{50.0, 5.0};
constexpr Linear kLuck{0.25, 0.005};
static_assert(float(kRange.base) == BASE_RANGE && float(kRange.gain) == GAIN_RANGE);
static_assert(float(kSpeed.base) == BASE_SPEED && float(-kSpeed.gain) == GAIN_SPEED);
static_assert(float(kCritChance.base) == BASE_CRITCHANCE &&
              float(kCritChance.gain) == GAIN_CRITCHANCE);
static_assert(float(kCritDamage.base) == BASE_CRITDAMAGE &&
              float(kCritDamage.gain) == GAIN_CRITDAMAGE);
static_assert(float(kLuck.base) == BASE_LUCK && float(kLuck.gain) == GAIN_LUCK);

float LinearValue(const Linear& f, int level) {
    return static_cast<float>(f.base + static_cast<double>(level) * f.gain);
}

constexpr std::array<int32_t, kLootCount> kLootBasePrices{50,   120,  275,  500,  1000,
                                                          2500, 5000, 8500, 10000};

// Research bonuses on the loot price, applied in this order, each on the raised price.
template <std::size_t N>
void WriteRows(std::ostream& out, const char* name, const std::array<int32_t, N>& table) {
    char buf[16];
    for (std::size_t i = 0; i < N; ++i) {
        auto end = std::to_chars(buf, buf + sizeof buf, table[i]).ptr;
        out << name << ',' << i << ',';
        out.write(buf, end - buf);
        out << '\n';
    }
}

}  // namespace

// Each step below is one single-precision operation, in the order the curve is
// defined; the build forbids contraction, so the tables come out bit for bit.
void GenerateLevelValuesArray(LevelTable& out) {
    float sum = 0.0f;
    for (int i = 0; i < MAX_SKILL_LEVEL; ++i) {
        const float e = Exp2f(static_cast<float>(i) / LEVEL_VALUES_SCALE);
        const float term = std::floor(e + static_cast<float>(i));
        sum = sum + term;
        out[i] = SaturatingInt(std::floor(sum * 0.25f));
    }
}

void GeneratePriceValuesArray(LevelTable& out) {
    float sum = 0.0f;
    for (int i = 0; i < MAX_SKILL_LEVEL; ++i) {
        const float p = Exp2f(static_cast<float>(i) / PRICE_VALUES_SCALE) * 300.0f;
        const float term = std::floor(static_cast<float>(i) + p);
        sum = sum + term;
        out[i] = SaturatingInt(std::floor(sum * 0.25f));
    }
}

void GenerateWaveDifficultyArray(WaveTable& out) {
    float sum = 0.0f;
    for (int w = 0; w < MAX_WAVE_LEVEL; ++w) {
        const float e = Exp2f(static_cast<float>(w) / WAVE_VALUES_SCALE);
        const float term = std::floor(e * static_cast<float>(w));
        sum = sum + term;
        const int32_t v = SaturatingInt(std::floor(sum * 0.25f));
        out[w] = v == 0 ? 1 : v;
    }
}

int32_t StatTables::LevelValue(int index) const {
    return Clamped(levelValues, index);
}
int32_t StatTables::PriceValue(int index) const {
    return Clamped(priceValues, index);
}
int32_t StatTables::WaveDifficulty(int index) const {
    return Clamped(waveDifficulty, index);
}

const StatTables& Tables() {
    static const StatTables tables = [] {
        StatTables t;
        GenerateLevelValuesArray(t.levelValues);
        GeneratePriceValuesArray(t.priceValues);
        GenerateWaveDifficultyArray(t.waveDifficulty);
        return t;
    }();
    return tables;
}

float StatValueAtLevel(Stat stat, int level) {
    const int l = std::clamp(level, 0, MAX_SKILL_LEVEL - 1);
    // Table values stay below 2^24, so the float sums are exact.
    const float curve = static_cast<float>(Tables().LevelValue(l));
    switch (stat) {
        case Stat::Attack:
            return curve + BASE_ATTACK;
        case Stat::Range:
            return LinearValue(kRange, l);
        case Stat::Speed:
            return LinearValue(kSpeed, l);
        case Stat::Firewall:
            return curve + BASE_HITPOINT;
        case Stat::Regen:
            return curve + BASE_REGEN;
        case Stat::CritChance:
            return LinearValue(kCritChance, l);
        case Stat::CritDamage:
            return LinearValue(kCritDamage, l);
        case Stat::Luck:
            return LinearValue(kLuck, l);
    }
    return -1.0f;
}

int GetStatMaxLevel(Stat stat) {
    switch (stat) {
        case Stat::Attack:
            return MAX_ATTACK;
        case Stat::Range:
            return MAX_RANGE;
        case Stat::Speed:
            return MAX_SPEED;
        case Stat::Firewall:
            return MAX_HITPOINT;
        case Stat::Regen:
            return MAX_REGEN;
        case Stat::CritChance:
            return MAX_CRITCHANCE;
        case Stat::CritDamage:
            return MAX_CRITDAMAGE;
        case Stat::Luck:
            return MAX_LUCK;
    }
    return -1;
}

int GetPrice(int levelIndex) {
    return Tables().PriceValue(levelIndex);
}

float GetWaveDifficultyValue(int waveIndex) {
    return static_cast<float>(Tables().WaveDifficulty(waveIndex));
}

int LootBasePrice(Loot loot) {
    const int i = Index(loot);
    return i >= 0 && i < kLootCount ? kLootBasePrices[i] : 0;
}

LootPrice LootPricePerUnit(Loot loot, const std::array<bool, kResearchCount>& researchComplete) {
    LootPrice result;
    int32_t a = LootBasePrice(loot);
    for (const ResearchRow& row : kResearchRows) {
        // The product is a float and truncates: the bonuses compound step by step.
        if (row.lootPriceBonus > 0 && researchComplete[Index(row.info.research)])
            a = a + SaturatingInt(static_cast<float>(a) * row.lootPriceBonus);
    }
    result.price = a;
    result.setUpgradedFiring = researchComplete[Index(Research::ShotUpgrade)];
    result.setShockWaveUnlocked = researchComplete[Index(Research::ShockWave)];
    return result;
}

void WriteTablesCsv(std::ostream& out) {
    const StatTables& t = Tables();
    out << "table,index,value\n";
    WriteRows(out, "level", t.levelValues);
    WriteRows(out, "price", t.priceValues);
    WriteRows(out, "wave", t.waveDifficulty);
}

float LootPriceBonus(Research research) {
    return RowOf(research).lootPriceBonus;
}
