// The game's enumerations: 32-bit values used as array indices; names double as display text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Enumerators count up from 0 and serve as positions in the name tables and in the record's
// arrays, with the Index overloads doing the conversion. The counts are taken from the name
// tables, not from the enumerations, so an enumerator and its name must be added together and at
// the same position. Difficulty is the exception: its values have gaps, so it gets a list of
// values instead of an index.
enum class Stat : int32_t {
    Attack = 0,
    Range,
    Speed,
    Firewall,
    Regen,
    CritChance,
    CritDamage,
    Luck
};
// The save string stores balances in this order, so reordering would swap the balances of existing
// saves.
enum class Currency : int32_t { Bitcoin = 0, Ethereum };
// The order is also the order of the loot section in the save string.
enum class Loot : int32_t {
    Emails = 0,
    IpAddresses,
    Passwords,
    Passports,
    DriversLicenses,
    DebitCards,
    CreditCards,
    Savings,
    BankAccounts
};
// The order is also the order of the research times in the save string.
enum class Research : int32_t {
    Pwned = 0,
    Snoop,
    Logged,
    Harvest,
    BruteForce,
    ShotUpgrade,
    ShockWave
};
// The order is also the order of the ability times in the save string.
enum class Ability : int32_t {
    BoostMorale = 0,
    RewardedAdBitcoin,
    BoostStamina,
    ShockWave,
    LandMine,
    RewardedAdEthereum
};
enum class EnemyType : int32_t {
    Worm = 0,
    Trojan,
    Backdoor,
    Adware,
    Ransomware,
    Spyware,
    Rootkit,
    Keylogger
};
// Values are plain integer multipliers.
enum class Difficulty : int32_t { Easy = 1, Medium = 2, Hard = 4, Insane = 7 };

// The size is written out: a ninth name would not compile, but a missing one would leave an empty
// name at the end with the count still 8.
inline constexpr std::array<std::string_view, 8> kStatNames{
    "Attack", "Range", "Speed", "Firewall", "Regen", "CritChance", "CritDamage", "Luck"};
inline constexpr std::array<std::string_view, 2> kCurrencyNames{"Bitcoin", "Ethereum"};
inline constexpr std::array<std::string_view, 9> kLootNames{
    "Emails",     "IpAddresses", "Passwords", "Passports",   "DriversLicenses",
    "DebitCards", "CreditCards", "Savings",   "BankAccounts"};
inline constexpr std::array<std::string_view, 7> kResearchNames{
    "Pwned", "Snoop", "Logged", "Harvest", "BruteForce", "ShotUpgrade", "ShockWave"};
inline constexpr std::array<std::string_view, 6> kAbilityNames{
    "BoostMorale", "RewardedAdBitcoin", "BoostStamina",
    "ShockWave",   "LandMine",          "RewardedAdEthereum"};
inline constexpr std::array<std::string_view, 8> kEnemyTypeNames{
    "Worm", "Trojan", "Backdoor", "Adware", "Ransomware", "Spyware", "Rootkit", "Keylogger"};
// Lets code loop over the values 1, 2, 4 and 7, which cannot be counted through.
inline constexpr std::array<Difficulty, 4> kDifficulties{Difficulty::Easy, Difficulty::Medium,
                                                         Difficulty::Hard, Difficulty::Insane};

// Number of names of each enumeration: the lengths of the record's arrays.
inline constexpr int kStatCount = int(kStatNames.size());
inline constexpr int kCurrencyCount = int(kCurrencyNames.size());
inline constexpr int kLootCount = int(kLootNames.size());
inline constexpr int kResearchCount = int(kResearchNames.size());
inline constexpr int kAbilityCount = int(kAbilityNames.size());
inline constexpr int kEnemyTypeCount = int(kEnemyTypeNames.size());

// A scoped enumeration does not convert to int by itself; an overload for each indexing type keeps
// other enumerations out.
inline constexpr int Index(Stat s) {
    return int(s);
}
inline constexpr int Index(Currency c) {
    return int(c);
}
inline constexpr int Index(Loot l) {
    return int(l);
}
inline constexpr int Index(Research r) {
    return int(r);
}
inline constexpr int Index(Ability a) {
    return int(a);
}

std::string_view DifficultyName(Difficulty d);
// False when the name is none of Easy, Medium, Hard, Insane.
bool ParseDifficulty(std::string_view name, Difficulty& out);
