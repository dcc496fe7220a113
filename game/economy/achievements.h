// Every achievement in one row: the setting that holds the games service's identifier, what
// the player reads, and the rule that earns it (a goal measured on the record, and a target).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/services/settings.h"

namespace engine {
class World;
}

// What an achievement measures.
enum class AchievementGoal {
    StatLevel,      // the level a stat reaches
    AllStatsLevel,  // the weakest stat's level
    Research,       // researches completed
    Loot,           // units held of one kind of stolen data
};

struct Achievement {
    // The identifier is a setting (settings.ini may override it), so the row names its member.
    std::string Settings::*id;
    AchievementGoal goal;
    int target;  // the measure that earns it
    std::string_view name;
    std::string_view description;
};

// In the order the screen lists them: the stat-level tiers, then the rest.
inline constexpr std::array<Achievement, 15> kAchievements{{
    {&Settings::achievementStatLevel10, AchievementGoal::StatLevel, 10, "Level 10",
     "Raise any stat to level 10"},
    {&Settings::achievementStatLevel20, AchievementGoal::StatLevel, 20, "Level 20",
     "Raise any stat to level 20"},
    {&Settings::achievementStatLevel30, AchievementGoal::StatLevel, 30, "Level 30",
     "Raise any stat to level 30"},
    {&Settings::achievementStatLevel40, AchievementGoal::StatLevel, 40, "Level 40",
     "Raise any stat to level 40"},
    {&Settings::achievementStatLevel50, AchievementGoal::StatLevel, 50, "Level 50",
     "Raise any stat to level 50"},
    {&Settings::achievementStatLevel60, AchievementGoal::StatLevel, 60, "Level 60",
     "Raise any stat to level 60"},
    {&Settings::achievementStatLevel70, AchievementGoal::StatLevel, 70, "Level 70",
     "Raise any stat to level 70"},
    {&Settings::achievementStatLevel80, AchievementGoal::StatLevel, 80, "Level 80",
     "Raise any stat to level 80"},
    {&Settings::achievementStatLevel90, AchievementGoal::StatLevel, 90, "Level 90",
     "Raise any stat to level 90"},
    {&Settings::achievementStatLevel100, AchievementGoal::StatLevel, 100, "Level 100",
     "Raise any stat to level 100"},
    {&Settings::achievementStatLevel150, AchievementGoal::StatLevel, 150, "Level 150",
     "Raise any stat to level 150"},
    {&Settings::achievementStatLevel200, AchievementGoal::StatLevel, 200, "Level 200",
     "Raise any stat to level 200"},
    {&Settings::achievementAllStatsLevel30, AchievementGoal::AllStatsLevel, 30, "Hardened",
     "Raise every stat to level 30"},
    {&Settings::achievementResearchCompleted, AchievementGoal::Research, 1, "Researcher",
     "Complete a research"},
    {&Settings::achievementLoot100, AchievementGoal::Loot, 100, "Data Hoarder",
     "Hold 100 units of one kind of stolen data"},
}};

// Each row names its setting; a target of 0 would be earned by nothing and show "0 / 0".
static_assert([] {
    for (const Achievement& a : kAchievements)
        if (a.target < 1 || !a.id) return false;
    return true;
}());

// The identifier the games service knows `a` by.
inline const std::string& IdOf(const Settings& settings, const Achievement& a) {
    return settings.*a.id;
}

// Where the progress record stands on `goal`'s measure: the best stat's level, the weakest
// stat's level (0 while the record lacks a stat), the researches completed, the largest stock
// of one kind. 0 without a record.
int RecordMeasure(AchievementGoal goal);
// How far `measure` has come toward `a`: from 0 to its target, which earns it.
inline int ProgressToward(const Achievement& a, int measure) {
    return measure < 0 ? 0 : measure > a.target ? a.target : measure;
}

// Reports at 100 % every achievement of `goal` that `measure` earns, in the table's order.
// Repeats are harmless: the service keeps an achievement unlocked.
void ReportAchievements(const engine::World& world, AchievementGoal goal, int measure);
