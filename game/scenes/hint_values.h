// The one-time hints for a new player: their texts, in the order of Hint, where each scene
// shows them and how they look. Sizes are reference units of a 1920x1080 screen.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/color.h"
#include "game/ui/first_hints.h"

namespace hint_values {

inline constexpr std::array<std::string_view, kHintCount> kTexts{
    "Your firewall shoots on its own. Hold the line as long as you can.",
    "Bitcoin buys upgrades: tap one in the Upgrades panel on the right.",
    "Loot dropped! Sell it for Bitcoin in the Loot tab on the right.",
    "Open Mission Control to start your first mission.",
    "Spend your Bitcoin on lasting upgrades at Firewall Upgrades, then start the next mission "
    "at Mission Control.",
    "Your loot sells for Bitcoin at the Data Vault.",
    "You can afford a research: the Research Lab unlocks new weapons and bonuses.",
    "You can afford a boost at the Ability Bay: it helps in your next missions.",
};

inline constexpr float kSeconds = 14;  // real time a hint stays unless tapped
inline constexpr float kFont = 30;
inline const engine::Color kPanel = engine::Color::FromBytes(28, 40, 66, 240);
inline const engine::Color kText = engine::Color::FromBytes(255, 226, 140);
inline const engine::Color kEdge = engine::Color::FromBytes(255, 200, 60);
inline constexpr float kEdgeWidth = 8;  // the gold bar down the box's left side

// Mission: at the foot of the field, left of the sidebar and below the "Paused" label, out of
// the edge strips that turn the camera.
inline constexpr engine::Vec2 kMissionSize{1040, 84};
inline constexpr engine::Vec2 kMissionOffset{75, 8};  // from the bottom-left corner
// Hub: bottom left, above the Back button and clear of the station menus on the right.
inline constexpr engine::Vec2 kHubSize{760, 110};
inline constexpr engine::Vec2 kHubOffset{70, 150};  // from the bottom-left corner

}  // namespace hint_values
