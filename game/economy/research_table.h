// Every research in one row: its costs and duration, how the hub shows it, and what it adds
// to the loot price. Minutes for the first, hours for the last; each also asks for stolen data.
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
    {{Research::Pwned, 2000, 0, 10, Loot::Emails, 5 * 60}, 0.2f, "Pwned", "skull", ""},
    {{Research::Snoop, 8000, 0, 15, Loot::IpAddresses, 15 * 60}, 0.15f, "Snoop", "range", ""},
    {{Research::Logged, 25000, 1, 20, Loot::Passwords, 30 * 60}, 0.12f, "Logged", "warning", ""},
    {{Research::Harvest, 75000, 3, 20, Loot::Passports, 60 * 60}, 0.1f, "Harvest", "piggy", ""},
    {{Research::BruteForce, 200000, 5, 25, Loot::DriversLicenses, 2 * 60 * 60}, 0.05f,
     "Brute Force", "attack", ""},
    {{Research::ShotUpgrade, 500000, 10, 25, Loot::DebitCards, 3 * 60 * 60}, 0,
     "Shot Upgrade", "crit", "Upgraded shots"},
    {{Research::ShockWave, 1000000, 20, 30, Loot::CreditCards, 4 * 60 * 60}, 0,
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
