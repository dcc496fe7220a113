// Tunable values of the "Hub" scene: the overview pose, the hub set and its stations, and the
// look of the menus, together so a designer sees them at a glance. Sizes of widgets are
// reference units of a 1920x1080 screen; the menus borrow the mission HUD's colours.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>

#include "engine/core/math.h"
#include "engine/ui/color.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace hub_values {

// The neon look: every part's rim, and the glow of the cables, lamps and accents.
inline constexpr float kHubRim = 0.6f;
inline constexpr float kHubGlow = 0.6f;

// Camera: the overview pose, and how a station's viewpoint is placed.
inline const engine::Vec3 kOverviewPosition{0, 10.5f, -15.5f};
inline const engine::Vec3 kOverviewLookAt{0, 0.5f, 3.5f};
inline const engine::Vec4 kSky{0.03f, 0.05f, 0.09f, 1};
// In front of the station, towards the overview: a base distance plus a share of its height.
inline constexpr float kViewpointDistance = 4.6f;
inline constexpr float kViewpointPerHeight = 1.1f;
inline constexpr float kViewpointHeight = 3.2f;
// The viewpoint looks this far to the station's right, so the station stands left of the menu.
inline constexpr float kViewpointSideLook = 3.6f;

// A selectable station of the hub set. Its object stands at the centre of its box collider,
// which is the point a tap must hit (and the point ScreenPointOf projects).
struct Station;
// Builds a station's body under its object; meshes stand about the centre, y = -size.y/2 the
// ground. Defined with the hub set.
using StationLook = void (*)(engine::World&, engine::GameObject&, const Station&);
void MissionTerminalLook(engine::World&, engine::GameObject&, const Station&);
void TowerConsoleLook(engine::World&, engine::GameObject&, const Station&);
void LootVaultLook(engine::World&, engine::GameObject&, const Station&);
void ResearchLabLook(engine::World&, engine::GameObject&, const Station&);
void AbilityBayLook(engine::World&, engine::GameObject&, const Station&);

struct Station {
    std::string_view name;  // object name: the simulator and the tests find it by it
    std::string_view menuName;
    std::string_view title;
    engine::Vec3 position;  // on the ground
    engine::Vec3 size;      // the collider box
    engine::Vec4 colour;    // body colour
    engine::Vec4 accent;    // screens, lights, trims
    StationLook look;
};

inline constexpr std::string_view kHubObjectLayer = "HubObject";

inline const Station kMissionTerminal{"MissionTerminal",       "MissionMenu",
                                      "Mission Control",       {-6, 0, -2},
                                      {2.6f, 2.6f, 1.6f},      {0.20f, 0.26f, 0.36f, 1},
                                      {0.16f, 0.67f, 1.0f, 1}, &MissionTerminalLook};
inline const Station kTowerConsole{"TowerConsole",           "TowerMenu",
                                   "Firewall Upgrades",      {6, 0, -2},
                                   {2.2f, 2.8f, 1.6f},       {0.22f, 0.24f, 0.30f, 1},
                                   {0.16f, 0.75f, 0.43f, 1}, &TowerConsoleLook};
inline const Station kLootVault{"LootVault",
                                "LootMenu",
                                "Data Vault",
                                {8, 0, 6},
                                {3.2f, 3.0f, 3.2f},
                                {0.30f, 0.30f, 0.34f, 1},
                                {0.94f, 0.67f, 0.16f, 1},
                                &LootVaultLook};
inline const Station kResearchLab{
    "ResearchLab",      "ResearchMenu",           "Research Lab",          {-8, 0, 6},
    {3.4f, 3.4f, 3.4f}, {0.24f, 0.28f, 0.40f, 1}, {0.60f, 0.45f, 1.0f, 1}, &ResearchLabLook};
inline const Station kAbilityBay{"AbilityBay",
                                 "AbilityMenu",
                                 "Ability Bay",
                                 {0, 0, 11},
                                 {4.2f, 2.6f, 3.0f},
                                 {0.26f, 0.22f, 0.24f, 1},
                                 {0.86f, 0.27f, 0.24f, 1},
                                 &AbilityBayLook};
// The floating name above each station: world units above its top, world units per
// reference unit, the label's rect and font.
inline constexpr float kStationLabelLift = 0.45f;
inline constexpr float kStationLabelScale = 0.0095f;
// Names are drawn at one size at any distance (reference units): about 23 pixels at 720p.
inline constexpr engine::Vec2 kStationLabelSize{320, 50};
inline constexpr float kStationLabelFont = 34;
inline constexpr float kTouchStationLabelFont = 20;  // touch units
inline const engine::Color kStationLabelPlate{0.03f, 0.05f, 0.09f, 0.72f};

// In the order of their menus.
inline const std::array kStations{&kMissionTerminal, &kTowerConsole, &kLootVault, &kResearchLab,
                                  &kAbilityBay};
inline constexpr size_t kStationCount = std::tuple_size_v<decltype(kStations)>;

// The set around them.
inline constexpr float kGroundSize = 60;
inline const engine::Vec4 kGroundColour{0.07f, 0.09f, 0.13f, 1};
inline constexpr float kPlazaRadius = 4;
inline const engine::Vec4 kPlazaColour{0.12f, 0.16f, 0.24f, 1};
inline const engine::Vec4 kCableColour{0.10f, 0.45f, 0.70f, 1};
inline const engine::Vec4 kWallColour{0.15f, 0.18f, 0.24f, 1};
inline constexpr float kWallRadius = 17;
inline constexpr int kWallSegments = 14;
inline const engine::Vec4 kPylonLight{0.35f, 0.85f, 1.0f, 1};
// The pulse of data that runs along each cable, from the plaza out to its station.
inline constexpr float kPulseRate = 30;  // particles per second
inline constexpr float kPulseLifetime = 0.6f;
inline constexpr float kPulseSize = 0.22f;
inline constexpr float kPulseSeconds = 3;  // one pass

// Menus: a panel on the right of the screen, the station left of it.
inline constexpr engine::Vec2 kMenuSize{980, 820};
inline constexpr float kMenuMargin = 60;
// Nearly opaque: the bright hub floor behind would otherwise show through the rows.
inline const engine::Color kMenuPanel = engine::Color::FromBytes(16, 24, 40, 240);
inline constexpr float kMenuDrop = 40;  // below the middle: clear of the title and Options
inline constexpr float kMenuTitleFont = 48;
inline constexpr float kMenuContentTop = 130;  // below the title and the balance
inline constexpr float kStatRowHeight = 76;
inline constexpr float kStatRowGap = 6;
inline constexpr float kLootRowHeight = 68;
inline constexpr float kLootRowGap = 5;
inline constexpr int kResearchRowSlots = 7;
inline constexpr float kResearchRowHeight = 96;
inline constexpr float kAbilityRowHeight = 150;  // an ability row and its gap

// Icons of the stats, in Stat order (symbols the renderer knows).
inline constexpr std::array<std::string_view, 8> kStatIcons{
    "attack", "range", "speed", "firewall", "regen", "crit", "critdamage", "luck"};

// The four ways into a mission, in the order of the buttons.
inline constexpr std::array<std::string_view, 4> kDifficultyButtons{"Easy", "Medium", "Hard",
                                                                    "Insane"};
inline constexpr std::array<std::string_view, 4> kDifficultyNotes{"Rewards x1", "Rewards x2",
                                                                  "Rewards x4", "Rewards x7"};
inline const engine::Color kEasy = engine::Color::FromBytes(40, 190, 110);
inline const engine::Color kMedium = engine::Color::FromBytes(40, 170, 255);
inline const engine::Color kHard = engine::Color::FromBytes(240, 150, 40);
inline const engine::Color kInsane = engine::Color::FromBytes(220, 60, 60);

// Controls around the edge.
inline constexpr engine::Vec2 kBackButtonSize{260, 90};
inline constexpr engine::Vec2 kLinkButtonSize{210, 70};
inline const engine::Color kLinkButton = engine::Color::FromBytes(60, 80, 120);

// The caption of a press that would do nothing now (no stock, nothing to reset).
inline const engine::Color kDimCaption = engine::Color::FromBytes(170, 180, 190);

}  // namespace hub_values
