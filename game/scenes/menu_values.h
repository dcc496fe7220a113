// Tunable values of the title screen: its camera, fade, widgets, colours and texts, together so
// a designer sees them at a glance. Sizes are reference units of a 1920x1080 screen.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/color.h"
#include "game/scenes/game_hud_values.h"

namespace menu_values {

// Camera and fade.
inline constexpr float kCameraSpeed = 20.5f;      // degrees per second of the orbit
inline constexpr float kIdleTimeToFade = 5;       // seconds without a touch before the fade-out
inline const engine::Vec3 kCameraStart{0, 1, 6};  // overwritten on the first frame

// Texts.
inline constexpr std::string_view kTitle = "Firewall Defence";
inline constexpr std::string_view kTagline = "Hold the line against the malware";
inline constexpr std::string_view kHint = "Tap to start";
inline constexpr std::string_view kResetQuestion = "Reset your save?\nAll progress will be lost.";
inline constexpr std::string_view kGraphicsTitle = "Graphics Quality";

// The main column, top to bottom: label and object name.
struct MenuButton {
    std::string_view label;
    std::string_view name;
};
inline constexpr std::array<MenuButton, 6> kMenuButtons{{
    {"Play", "PlayButton"},
    {"Graphics", "GraphicsButton"},
    {"Achievements", "AchievementsButton"},
    {"Leaderboard", "LeaderboardButton"},
    {"Reset Save", "ResetSaveButton"},
    {"Quit", "QuitButton"},
}};
// The quality panel's buttons, lowest level first (index = quality level).
inline constexpr std::array<std::string_view, 6> kQualityLabels{
    "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};

// Layout.
inline constexpr engine::Vec2 kGraphicsDialogSize{1000, 840};
inline constexpr engine::Vec2 kMenuButtonSize{440, 88};
inline constexpr float kMenuButtonGap = 22;
inline constexpr float kMenuColumnX = 0.17f;  // anchor of the column, fraction of the width
inline constexpr float kTitleFont = 112;
inline constexpr float kTaglineFont = 34;
inline constexpr float kHintFont = 44;
inline constexpr float kMenuFont = 40;
// Under the column where the platform hands over files (a web page).
inline constexpr std::string_view kExportSave = "Export Save";
inline constexpr std::string_view kImportSave = "Import Save";

// Colours: the mission HUD's look.
inline const engine::Color kTitleColour = hud_values::kTitle;
inline const engine::Color kCaption = hud_values::kCaption;
inline const engine::Color kButton = hud_values::kButton;
inline const engine::Color kButtonIdle = hud_values::kButtonIdle;  // a level not chosen
inline const engine::Color kPlayButton = hud_values::kBuyButton;
inline const engine::Color kDangerButton = hud_values::kLeaveButton;
inline const engine::Color kPanelBackground = hud_values::kPanelBackground;
inline const engine::Color kModalBackdrop = hud_values::kModalBackdrop;
inline const engine::Color kDialog = hud_values::kDialog;
inline const engine::Color kSky = engine::Color::FromBytes(8, 12, 24);

}  // namespace menu_values
