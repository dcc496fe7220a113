// Tunable values of the games service's screens: texts, sizes and colours, together so a
// designer sees them at a glance; the achievements they list are kAchievements. Sizes are
// reference units of a 1920x1080 screen.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/color.h"
#include "game/scenes/game_hud_values.h"

namespace service_overlay_values {

// Texts.
inline constexpr std::string_view kAchievementsTitle = "Achievements";
inline constexpr std::string_view kLeaderboardTitle = "Leaderboard";
inline constexpr std::string_view kEmptyLeaderboard =
    "No scores yet.\nSurvive waves in a mission to post your best.";
inline constexpr std::string_view kUnlockedText = "Unlocked";
inline constexpr std::string_view kUnlockedToast = "Achievement unlocked: ";  // + the name
inline constexpr std::string_view kLocalPlayerSuffix = " (you)";
inline constexpr std::array<std::string_view, 3> kLeaderboardHeader{"Rank", "Player",
                                                                    "Highest wave"};

// Layout: one page of rows in a dialog over the whole screen.
inline constexpr engine::Vec2 kDialogSize{1500, 960};
inline constexpr int kAchievementRowsPerPage = 5;
inline constexpr engine::Vec2 kAchievementRowSize{1380, 118};
inline constexpr int kLeaderboardRowsPerPage = 8;
inline constexpr engine::Vec2 kLeaderboardRowSize{1380, 62};
inline constexpr float kRowGap = 12;
inline constexpr float kListTop = -150;  // top of the first row, from the dialog's top
inline constexpr engine::Vec2 kCloseButtonSize{300, 90};
inline constexpr engine::Vec2 kPageButtonSize{220, 80};
inline constexpr float kTitleFont = 64;
inline constexpr float kNameFont = 38;
inline constexpr float kDescriptionFont = 28;
inline constexpr float kStatusFont = 34;
inline constexpr float kRowFont = 34;

// Colours: the mission HUD's look.
inline const engine::Color kBackdrop{0, 0, 0, 0.75f};
inline const engine::Color kDialog = hud_values::kDialog;
inline const engine::Color kTitle = hud_values::kTitle;
inline const engine::Color kCaption = hud_values::kCaption;
inline const engine::Color kButton = hud_values::kButton;
inline const engine::Color kRow = hud_values::kRowBackground;
inline const engine::Color kLocalRow = engine::Color::FromBytes(40, 120, 80, 235);
inline const engine::Color kUnlocked = hud_values::kTitle;
inline const engine::Color kLocked = hud_values::kCaption;
inline const engine::Color kUnlockedBadge = hud_values::kTitle;
inline const engine::Color kLockedBadge = engine::Color::FromBytes(90, 100, 120);
inline const engine::Color kText{1, 1, 1, 1};

}  // namespace service_overlay_values
