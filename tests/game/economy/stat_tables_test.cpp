// The stat curves: telling rows of the tables, stat values, clamps and loot prices.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "game/economy/stat_tables.h"

namespace {

// Pins the balance numbers the game is built on. Generators fill the level, price and wave tables
// once for Tables(), lookups clamp their index into them, and stat values and loot prices are
// computed on top. Selected rows are compared with literal numbers, so a change in the arithmetic
// or its rounding shows up here even when the code still agrees with itself. The last test reads
// the CSV export back line by line against the same tables.
struct LevelPriceRow {
    int index;
    int32_t level;
    int32_t price;
};

// Rows 199 of the price table and 499 of the wave table lie past 2^24, where
// the float running sum rounds; a double sum gives 16371057 and 7838581.
constexpr LevelPriceRow kLevelPriceRows[] = {
    {0, 0, 75},
    {1, 0, 153},
    {2, 1, 236},
    {5, 5, 509},
    {10, 16, 1063},
    {20, 58, 2649},
    {30, 126, 5170},
    {49, 334, 14698},
    {50, 347, 15466},
    {79, 887, 63130},
    {100, 1478, 168393},
    {150, 4135, 1701909},
    {199, 12204, 16371056},
};

struct WaveRow {
    int index;
    int32_t value;
};

// Whole numbers again: the curve stays at 1 for the first four waves. Row 499 is the last one in
// the table.
constexpr WaveRow kWaveRows[] = {{0, 1},       {1, 1},        {2, 1},        {3, 1},    {4, 2},
                                 {5, 3},       {10, 14},      {20, 61},      {50, 509}, {100, 3348},
                                 {200, 38572}, {300, 266664}, {499, 7838580}};

// The braces start all flags at false, so only the listed researches count as done.
std::array<bool, kResearchCount> Completed(std::initializer_list<Research> done) {
    std::array<bool, kResearchCount> flags{};
    for (Research r : done) flags[Index(r)] = true;
    return flags;
}

}  // namespace

TEST(StatTables, LevelAndPriceCurvesMatchTellingRows) {
    const StatTables& t = Tables();
    for (const auto& row : kLevelPriceRows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(t.levelValues[row.index], row.level);
        EXPECT_EQ(t.priceValues[row.index], row.price);
        // The lookup function has to agree with the raw table inside the range.
        EXPECT_EQ(GetPrice(row.index), row.price);
    }
}

TEST(StatTables, WaveCurveMatchesTellingRows) {
    const StatTables& t = Tables();
    for (const auto& row : kWaveRows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(t.waveDifficulty[row.index], row.value);
        // The lookup returns float. All values here are below 2^24, so the conversion is exact and
        // equality can be asked for.
        EXPECT_EQ(GetWaveDifficultyValue(row.index), float(row.value));
    }
}

// Runs the generators again on tables of its own. A result that depended on leftover contents or
// on earlier calls would differ from the shared tables.
TEST(StatTables, GeneratorsAreReproducible) {
    LevelTable level, price;
    WaveTable wave;
    GenerateLevelValuesArray(level);
    GeneratePriceValuesArray(price);
    GenerateWaveDifficultyArray(wave);
    EXPECT_EQ(level, Tables().levelValues);
    EXPECT_EQ(price, Tables().priceValues);
    EXPECT_EQ(wave, Tables().waveDifficulty);
}

TEST(StatTables, IndicesOutsideTheTablesClamp) {
    const StatTables& t = Tables();
    // INT_MIN stands for the far end: the index has to be clamped before any arithmetic that could
    // overflow.
    for (int below : {-1, -1000, INT_MIN}) {
        EXPECT_EQ(t.LevelValue(below), t.levelValues[0]);
        EXPECT_EQ(GetPrice(below), 75);
        EXPECT_EQ(GetWaveDifficultyValue(below), 1.0f);
    }
    // 200 is the first index past the level and price tables, whose last row is 199.
    for (int above : {200, 201, 1000, INT_MAX}) {
        EXPECT_EQ(t.LevelValue(above), 12204);
        EXPECT_EQ(GetPrice(above), 16371056);
    }
    // The wave table is longer, so its clamping begins at 500.
    for (int above : {500, 1000, INT_MAX}) EXPECT_EQ(GetWaveDifficultyValue(above), 7838580.0f);
}

TEST(StatValue, LevelZeroMaxLevelsAndReadableLinearValues) {
    struct Case {
        Stat stat;
        int level;
        float value;
    };
    // The linear stats read as their decimal values: strict single precision
    // would give 0.05999999 at CritChance 5 and 0.4499999 at Speed 42.
    const Case cases[] = {
        {Stat::Attack, 0, 1.0f},       {Stat::Range, 0, 12.5f},
        {Stat::Speed, 0, 1.5f},        {Stat::Firewall, 0, 10.0f},
        {Stat::Regen, 0, 1.0f},        {Stat::CritChance, 0, 0.01f},
        {Stat::CritDamage, 0, 50.0f},  {Stat::Luck, 0, 0.25f},
        {Stat::Range, 50, 25.0f},      {Stat::Speed, 50, 0.25f},
        {Stat::CritChance, 80, 0.81f}, {Stat::CritDamage, 50, 300.0f},
        {Stat::Luck, 50, 0.5f},        {Stat::CritChance, 5, 0.06f},
        {Stat::CritChance, 9, 0.1f},   {Stat::Speed, 42, 0.45f},
        {Stat::Speed, 21, 0.975f},     {Stat::Luck, 16, 0.33f},
        {Stat::Attack, 10, 17.0f},     {Stat::Firewall, 10, 26.0f},
        {Stat::Attack, 199, 12205.0f}, {Stat::Firewall, 199, 12214.0f},
        {Stat::Regen, 199, 12205.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << kStatNames[Index(c.stat)] << " @" << c.level);
        // Compares exactly on purpose; a tolerance would hide the rounding described above.
        EXPECT_EQ(StatValueAtLevel(c.stat, c.level), c.value);
    }
}

TEST(StatValue, LevelsOutsideTheTableClampForEveryStat) {
    // Runs over all stats, so the linear ones have to stop at level 199 too and not carry on along
    // their line.
    for (int s = 0; s < kStatCount; ++s) {
        const Stat stat = Stat(s);
        SCOPED_TRACE(kStatNames[s]);
        // The 200th upgrade is bought but changes nothing.
        EXPECT_EQ(StatValueAtLevel(stat, 200), StatValueAtLevel(stat, 199));
        EXPECT_EQ(StatValueAtLevel(stat, INT_MAX), StatValueAtLevel(stat, 199));
        EXPECT_EQ(StatValueAtLevel(stat, -1), StatValueAtLevel(stat, 0));
        EXPECT_EQ(StatValueAtLevel(stat, INT_MIN), StatValueAtLevel(stat, 0));
    }
}

TEST(StatValue, MaxLevelsAndUnknownStats) {
    // In the order of the Stat enumeration. 200 belongs to the three stats that follow the level
    // table, the lower limits to the linear ones.
    const int maxLevels[kStatCount] = {200, 50, 50, 200, 200, 80, 50, 50};
    for (int s = 0; s < kStatCount; ++s) EXPECT_EQ(GetStatMaxLevel(Stat(s)), maxLevels[s]);
    // 8 is the first value past the last stat. Unknown stats answer -1, which no real level limit
    // or stat value in these tests equals.
    for (int bad : {-1, 8, 1000}) {
        EXPECT_EQ(GetStatMaxLevel(Stat(bad)), -1);
        EXPECT_EQ(StatValueAtLevel(Stat(bad), 0), -1.0f);
    }
}

TEST(LootPrice, ResearchBonusesCompoundWithTruncation) {
    struct Case {
        Loot loot;
        // Base price, price with Pwned alone (a fifth more, 50 to 60) and price with all five
        // price researches.
        int32_t base, pwnedOnly, allFive;
    };
    const Case cases[] = {
        {Loot::Emails, 50, 60, 88},
        {Loot::IpAddresses, 120, 144, 212},
        {Loot::Passwords, 275, 330, 489},
        {Loot::Passports, 500, 600, 891},
        {Loot::DriversLicenses, 1000, 1200, 1783},
        {Loot::DebitCards, 2500, 3000, 4462},
        {Loot::CreditCards, 5000, 6000, 8925},
        {Loot::Savings, 8500, 10200, 15172},
        {Loot::BankAccounts, 10000, 12000, 17851},
    };
    const auto none = Completed({});
    const auto pwned = Completed({Research::Pwned});
    const auto allFive = Completed({Research::Pwned, Research::Snoop, Research::Logged,
                                    Research::Harvest, Research::BruteForce});
    for (const Case& c : cases) {
        SCOPED_TRACE(kLootNames[Index(c.loot)]);
        EXPECT_EQ(LootBasePrice(c.loot), c.base);
        EXPECT_EQ(LootPricePerUnit(c.loot, none).price, c.base);
        EXPECT_EQ(LootPricePerUnit(c.loot, pwned).price, c.pwnedOnly);
        // The fraction is dropped after each bonus, not once at the end. BankAccounts goes from
        // 10000 to 17851, a factor of about 1.785; applied to 50 in one go that would give 89, but
        // Emails ends at 88.
        EXPECT_EQ(LootPricePerUnit(c.loot, allFive).price, c.allFive);
    }
    // Only the price researches raise it; one of the later ones alone compounds on the base.
    EXPECT_EQ(LootPricePerUnit(Loot::Emails, Completed({Research::BruteForce})).price, 52);
    EXPECT_EQ(LootPricePerUnit(Loot::Emails, Completed({Research::ShotUpgrade})).price, 50);
    // An unknown kind is worth nothing, whatever research is done.
    for (int bad : {-1, 9}) EXPECT_EQ(LootPricePerUnit(Loot(bad), allFive).price, 0);
}

TEST(LootPrice, UnlockFlagsFollowTheirResearchOnly) {
    const auto allFive = Completed({Research::Pwned, Research::Snoop, Research::Logged,
                                    Research::Harvest, Research::BruteForce});
    // All five price researches together must leave both unlock flags alone.
    const LootPrice priceOnly = LootPricePerUnit(Loot::Emails, allFive);
    EXPECT_FALSE(priceOnly.setUpgradedFiring);
    EXPECT_FALSE(priceOnly.setShockWaveUnlocked);

    // The result only carries the flag; this function is given no tower to change.
    const LootPrice shot = LootPricePerUnit(Loot::Emails, Completed({Research::ShotUpgrade}));
    EXPECT_TRUE(shot.setUpgradedFiring);
    EXPECT_FALSE(shot.setShockWaveUnlocked);

    // Flags are reported for any loot kind, even one outside the enumeration.
    const LootPrice wave = LootPricePerUnit(Loot(99), Completed({Research::ShockWave}));
    EXPECT_FALSE(wave.setUpgradedFiring);
    EXPECT_TRUE(wave.setShockWaveUnlocked);
}

TEST(StatTablesCsv, HeaderThenLevelPriceWaveRowsThatReadBack) {
    std::ostringstream out;
    // Expected output is 901 lines: the header, then 200 level, 200 price and 500 wave rows.
    WriteTablesCsv(out);
    std::istringstream in(out.str());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "table,index,value");

    const StatTables& t = Tables();
    struct Section {
        const char* name;
        const int32_t* values;
        int count;
    };
    // The order matters, because the lines are read once from top to bottom.
    const Section sections[] = {{"level", t.levelValues.data(), 200},
                                {"price", t.priceValues.data(), 200},
                                {"wave", t.waveDifficulty.data(), 500}};
    for (const Section& s : sections) {
        for (int i = 0; i < s.count; ++i) {
            // Stops at the first missing line, since all later comparisons would be off as well.
            ASSERT_TRUE(std::getline(in, line)) << s.name << " " << i;
            EXPECT_EQ(line, std::string(s.name) + "," + std::to_string(i) + "," +
                                std::to_string(s.values[i]));
        }
    }
    // Nothing may follow the last wave row.
    EXPECT_FALSE(std::getline(in, line));
    // The newlines on both sides make this match a whole row, and the literal numbers do not
    // depend on the table being compared above.
    EXPECT_NE(out.str().find("\nprice,199,16371056\n"), std::string::npos);
    EXPECT_NE(out.str().find("\nwave,499,7838580\n"), std::string::npos);
}
