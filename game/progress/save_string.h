// The save string: the one text form of the progress record, its validating reader, its
// writer and its time stamp. Pure functions; the tower's saving uses them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/progress/game_types.h"

// Six sections joined by "|", values joined by "%":
//   0: stamp % total play time % HighestWaveCompleted % StartingLevel
//   1: the eight stat levels in kSaveStatOrder     2: Currencies   3: Loots
//   4: ResearchTime                                5: Abilities
inline constexpr int kSaveSectionCount = 6;
inline constexpr std::array<int, kSaveSectionCount> kSaveSectionSizes{
    4, kStatCount, kCurrencyCount, kLootCount, kResearchCount, kAbilityCount};
inline constexpr int kMaxSaveSectionSize =
    std::max({4, kStatCount, kCurrencyCount, kLootCount, kResearchCount, kAbilityCount});

// Section 1 does not follow the Stat enumeration: position i holds this stat's level.
inline constexpr std::array<Stat, kStatCount> kSaveStatOrder{
    Stat::Attack, Stat::Firewall,   Stat::Range,      Stat::Speed,
    Stat::Regen,  Stat::CritChance, Stat::CritDamage, Stat::Luck};

// What the reader accepts; the writer clamps into the same ranges, so every text written
// reads back.
inline constexpr int32_t kMaxSavedStatLevel = 200;
inline constexpr int32_t kMaxSavedWave = 100000;

// The record as a save string holds it. Arrays are in their enumerations' order.
struct SaveRecord {
    uint64_t stamp = 0;  // 100-ns ticks of local time since 0001-01-01; 0 when not a number
    float totalPlaytime = 0;
    int32_t highestWaveCompleted = 0;
    int32_t startingLevel = 0;
    std::array<int32_t, kStatCount> towerStats{};
    std::array<int32_t, kCurrencyCount> currencies{};
    std::array<int32_t, kLootCount> loots{};
    std::array<float, kResearchCount> researchTime{};
    std::array<float, kAbilityCount> abilities{};

    bool operator==(const SaveRecord&) const = default;
};

// The text of a record, without locale: "." as decimal point, floats in the "%.7G" form.
// Values the reader would refuse are clamped into its ranges (NaN and negative times to 0).
std::string FormatSaveString(const SaveRecord& record);

// Clamps the values the reader would refuse into its ranges; returns how many changed.
int ClampToSaveRanges(SaveRecord& record);

// Reads a whole save text. True, with `out` filled, only when every byte is ASCII, all six
// sections hold their values and each value the record uses parses within its range; else
// false, `out` untouched and `error` (if given) says where and why. Extra sections and values
// are ignored. Numbers accept surrounding white space, a leading sign and, in floats, "." or
// "," as decimal point and an exponent. The stamp is not checked: a stamp that is not a
// number reads as 0 (see ReadSaveStamp).
bool ParseSaveString(std::string_view text, SaveRecord& out, std::string* error = nullptr);

// The stamp of a text: the part before its first "%" as an unsigned 64-bit integer; 0 when it
// is empty, not a number, signed or too large.
uint64_t ReadSaveStamp(std::string_view text);

// A new game in the shape of `saveString`: `stamp` first, then "0" for every other value.
std::string EmptySaveStringOfShape(std::string_view saveString, uint64_t stamp);

// Which copy a cloud load takes. Only valid, non-empty copies count; of two, the one with the
// greater stamp, a tie going to the cloud, unless both stamps are non-zero and the one with
// the greater stamp was played for less time: then the longer-played one (a clock or a time zone
// stepped back). With none, a new game.
enum class SaveChoice { Local, Cloud, NewGame };
SaveChoice ChooseSave(std::string_view local, std::string_view cloud);
// The same choice by the longer total play time; on equal play time, the greater stamp (a
// tie: the cloud). Used between copies from different machines, whose local-time stamps do not
// compare, and while a new local store (its damaged one moved aside) has not yet met the cloud,
// whose older progress must win.
SaveChoice ChooseSaveByPlayTime(std::string_view local, std::string_view cloud);

// ---- the save stamp ----

// Local wall-clock time of now, in 100-ns ticks since 00:00 on 1 January of year 1.
uint64_t SaveStampNow();
// The stamp of a UTC instant, with the local UTC offset in force at that instant.
uint64_t SaveStampFromUnix(int64_t seconds, int64_t nanoseconds);
// "2024-01-01 00:00:00" of a stamp: the date and time in the cloud version's description.
std::string SaveStampText(uint64_t stamp);
// Tests and the fuzzer pin the stamp's clock; null goes back to the wall clock.
using SaveClock = uint64_t (*)();
void SetSaveClock(SaveClock clock);
