// Tunable values of the mission HUD, its camera, the floating combat text and the hit effect,
// together so a designer sees them at a glance. Sizes are reference units of a 1920x1080 screen.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/color.h"

namespace hud_values {

// Camera: orbits the tower while a finger is held in an edge strip. 32 units from the
// tower, 40 degrees down: far enough to keep the field flat, low enough for the tower to read
// tall. FieldFraming picks the field of view.
inline const engine::Vec3 kCameraOffset{0, 20.6f, -24.5f};
// What the field area must show round the tower: the ring of Range at level 0 (12.5), with
// a little room.
inline constexpr float kFieldRadius = 13;
inline const engine::Vec4 kSky{0.05f, 0.07f, 0.11f, 1};
inline constexpr float kCameraSensitivity = 90;  // degrees per second
inline constexpr float kCameraStartX = 0;        // degrees

// Hit-point bar.
inline const engine::Color kHitpointHealthy = engine::Color::FromBytes(64, 220, 96);
inline const engine::Color kHitpointDieing = engine::Color::FromBytes(230, 40, 40);
inline const engine::Color kFirewallNormal{1, 1, 1, 1};
inline const engine::Color kFirewallGameOver{1, 0.25f, 0.25f, 1};
inline const engine::Color kHitpointFrame = engine::Color::FromBytes(16, 20, 30);
// The bar's whole track is outlined, so a short fill still reads against its length.
inline const engine::Color kHitpointTrack = engine::Color::FromBytes(120, 140, 170);
inline constexpr float kHitpointTrackLine = 3;
inline constexpr engine::Vec2 kHitpointBarSize{600, 56};

// Time controls, in the order of the time panel's children.
inline constexpr std::array<std::string_view, 4> kTimeLabels{"||", "x1", "x2", "x4"};
inline constexpr std::array<float, 4> kTimeAmounts{0, 1, 2, 4};

// Tabs, in panel order.
inline constexpr std::array<std::string_view, 3> kTabLabels{"Upgrades", "Loot", "Abilities"};

// Wave label zoom, played by the director each time it builds a wave.
inline constexpr float kWaveZoomDuration = 0.5f;  // engine seconds
inline constexpr float kWaveZoomPeak = 1.5f;

// Look of the panels and buttons.
inline const engine::Color kPanelBackground = engine::Color::FromBytes(16, 24, 40, 200);
inline const engine::Color kRowBackground = engine::Color::FromBytes(32, 44, 68, 220);
inline const engine::Color kButton = engine::Color::FromBytes(40, 170, 255);
// A tab that is not open, a speed that is not chosen.
inline const engine::Color kButtonIdle = engine::Color::FromBytes(40, 70, 110);
inline const engine::Color kNewBest = engine::Color::FromBytes(120, 255, 140);
inline constexpr float kWaveBannerSeconds = 1.6f;  // engine time
inline const engine::Color kBuyButton = engine::Color::FromBytes(40, 190, 110);
inline const engine::Color kSellButton = engine::Color::FromBytes(240, 170, 40);
inline const engine::Color kLeaveButton = engine::Color::FromBytes(220, 70, 60);
inline const engine::Color kModalBackdrop{0, 0, 0, 0.6f};
inline const engine::Color kDialog = engine::Color::FromBytes(24, 32, 48);
inline const engine::Color kTitle = engine::Color::FromBytes(255, 200, 60);
inline const engine::Color kCaption = engine::Color::FromBytes(170, 190, 220);
inline constexpr float kLabelFont = 34;
inline constexpr float kCaptionFont = 26;
inline constexpr float kRowFont = 28;
inline constexpr float kBlurbFont = 20;
// A touch layout's smallest text: 12 logical pixels.
inline constexpr float kTouchSmallFont = 24;
inline const engine::Color kNextValue = engine::Color::FromBytes(120, 255, 140);
// What each stat does, in Stat order, under the stat's name.
inline constexpr std::array<std::string_view, 8> kStatBlurbs{
    "Damage of each shot",       "How far the tower shoots",  "Seconds between shots",
    "Most hit points",           "Hit points healed per 5 s", "Chance of a critical hit",
    "Extra % of a critical hit", "Chance a kill drops loot"};
// Widgets stay clear of the 45-pixel edge strips that turn the camera.
inline constexpr float kEdgeMargin = 70;
// The top row starts below the advert banner's strip (56 high).
inline constexpr float kTopRow = 72;
// The right-hand column (tabs, panels, time controls, options) stands on an opaque sidebar;
// the field is framed in the rest of the screen, below the top rows.
inline constexpr float kSidebarWidth = 750;
inline constexpr float kFieldTop = 250;
inline const engine::Color kSidebar = engine::Color::FromBytes(12, 16, 26);
// Opaque: no enemy shows through the band's edge.
inline const engine::Color kTopBand = engine::Color::FromBytes(12, 16, 26);
// The centre of the top row's middle block (bar, wave and incoming), from the left edge.
inline constexpr float kTopCentre = 845;

// Floating combat text: damage numbers and loot icons in the world, facing the camera. The
// damage-number values are for the enemies' calls of CombatTextManager::Show.
inline const engine::Color kCombatTextMain = engine::Color::FromBytes(255, 235, 4);
inline const engine::Color kCombatTextCritical{1, 0, 0, 1};
inline constexpr int kCombatTextFontSize = 32;
// World units per reference unit: from the mission camera a size-32 number reads about 30
// pixels tall at 720p.
inline constexpr float kCombatTextScale = 0.03f;
// A damage number starts this far above the enemy's feet, clear of the body.
inline constexpr float kCombatTextLift = 1.6f;
inline constexpr engine::Vec2 kCombatTextSize{300, 80};
inline constexpr engine::Vec2 kCombatIconSize{90, 90};
inline constexpr float kDamageTextRise = 3;         // units per second, straight up
inline constexpr float kDamageTextDuration = 0.5f;  // seconds

// Hit effect: a short burst where the tower is struck (the HUD hides it after 0.3 s).
inline const engine::Vec3 kHitEffectOrigin{0, 0.75f, 0};
inline constexpr int kHitEffectBurst = 16;
inline constexpr float kHitEffectSpeed = 3;
inline constexpr float kHitEffectSize = 0.12f;
inline constexpr float kHitEffectRadius = 0.4f;
inline const engine::Vec4 kHitEffectStart{1, 0.35f, 0.2f, 1};
inline const engine::Vec4 kHitEffectEnd{1, 0.1f, 0.1f, 0};

}  // namespace hud_values
