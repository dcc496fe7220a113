// Every research in one row: its costs and duration, how the hub shows it, and what it adds
// to the loot price. Minutes for the first, up to two hours for the last; each asks for
// stolen data of a kind that drops by the stage it is meant for (the shock wave's early, so
// it is played with for most of the climb). Why these figures: the README's balance section.
#pragma once

#include <array>
#include <string_view>

#include "game/economy/research_manager.h"
#include "game/progress/game_types.h"

struct ResearchRow {
    ResearchInfo info;
    float lootPriceBonus;     // share added to every loot price once done; 0: none
    std::string_view title;   // the hub row's heading
    std::string_view icon;    // differs from the loot kinds' icons, so it never looks a cost
    std::string_view effect;  // what it does, for one that raises no loot price
};

// clang-format off
inline constexpr std::array<ResearchRow, kResearchCount> kResearchRows{{
    // research, bitcoin, ethereum, loot units, loot kind, seconds of play time; bonus; looks
    {{Research::Pwned, 300, 0, 5, Loot::Emails, 5 * 60}, 0.2f, "Pwned", "skull", ""},
    {{Research::Snoop, 2000, 0, 10, Loot::IpAddresses, 15 * 60}, 0.15f, "Snoop", "range", ""},
    {{Research::Logged, 6000, 0, 15, Loot::Passwords, 30 * 60}, 0.12f, "Logged", "warning", ""},
    {{Research::Harvest, 20000, 1, 20, Loot::Passports, 60 * 60}, 0.1f, "Harvest", "piggy", ""},
    {{Research::BruteForce, 30000, 1, 20, Loot::Passports, 75 * 60}, 0.05f,
     "Brute Force", "attack", ""},
    {{Research::ShotUpgrade, 40000, 2, 25, Loot::Passports, 90 * 60}, 0,
     "Shot Upgrade", "crit", "Upgraded shots"},
    {{Research::ShockWave, 10000, 0, 15, Loot::Passwords, 45 * 60}, 0,
     "Shock Wave", "speed", "Shock wave ability"},
}};
// clang-format on

// Lookups go by position: row i is research i.
constexpr bool ResearchRowsInOrder() {
    for (int i = 0; i < kResearchCount; ++i)
        if (kResearchRows[size_t(i)].info.research != Research(i)) return false;
    return true;
}
static_assert(ResearchRowsInOrder(), "kResearchRows needs one row per Research, in its order");

constexpr const ResearchRow& RowOf(Research research) {
    return kResearchRows[size_t(Index(research))];
}
