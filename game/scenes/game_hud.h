// The mission HUD's widgets, built before the director so the HUD starts first. The scene
// builder binds the director's controls to the buttons returned here.
//
// How the scripted player finds a row's button: show the panel first by clicking its tab
// ("Upgrades" for the stat rows, "Loot" for the loot rows; hidden rows cannot be found), then
// FindStatBuyButton / FindLootSellButton below. Each stat row is an object named
// "StatRow_<Stat name>" (e.g. "StatRow_Attack") with a child "BuyButton" whose caption reads
// "<price>" or "MAX!"; each loot row is "LootRow_<Loot name>" (e.g. "LootRow_Passwords")
// with a child "SellButton" captioned "Sell"; each ability row ("Abilities" tab) is
// "AbilityRow_<Ability name>" (see ability_rows.h) with a child "CastButton". Rows of the same
// kind share captions, so go by the row, never by the caption. Every other control has a caption of
// its own: the tabs "Upgrades", "Loot", "Abilities"; the time buttons "||", "x1", "x2", "x4";
// "Options", then "Leave Mission" and "Keep Playing" on the leave-early panel; "Back to Hub" on the
// recap.
#pragma once

#include <array>

#include "engine/core/world.h"
#include "game/progress/game_types.h"

namespace engine {
class Button;
}
class GameUI;
class GameCamera;
class LootManager;
class CombatTextManager;
class StatContainer;
class LootContainer;
class AbilityContainer;

namespace scenes {

struct GameHud {
    GameUI* gameUI = nullptr;
    engine::GameObject* uiRoot = nullptr;
    engine::GameObject* fieldArea = nullptr;       // the screen's part left free for the field
    engine::GameObject* recapMenu = nullptr;       // hidden by the director at start
    engine::GameObject* optionMenu = nullptr;      // the leave-early panel; first label: reward
    engine::GameObject* timePanel = nullptr;       // children: the four time buttons
    std::array<engine::Button*, 4> timeButtons{};  // pause, x1, x2, x4
    std::array<float, 4> timeAmounts{0, 1, 2, 4};
    engine::Button* optionButton = nullptr;  // toggles the leave-early panel
    engine::Button* confirmLeaveButton = nullptr;
    engine::Button* cancelLeaveButton = nullptr;
    // Panel 2's rows whose successful casts the scene binds to the shock wave and the mine
    // placement. The shock-wave row is the HUD's shock-wave control (GameUI::shockWaveBtn),
    // hidden until the research is complete.
    AbilityContainer* shockWaveRow = nullptr;
    AbilityContainer* landMineRow = nullptr;

    LootManager* lootManager = nullptr;
    CombatTextManager* combatTextManager = nullptr;
    std::array<StatContainer*, kStatCount> statRows{};  // in Stat order, panel 0
    std::array<LootContainer*, kLootCount> lootRows{};  // in Loot order, panel 1
};

// HUD, loot manager and rows, stat rows, combat text (manager, container, registered
// template), hit effect template and origin, and the recap panel under the scene's UIRoot.
// The leave-early and recap panels are built hidden.
GameHud BuildGameHud(engine::World& world, engine::GameObject& uiRoot);

// Adds the mission camera to the scene's camera with the values of game_hud_values.h and
// places it at once.
// With a field area, the camera also frames the field in it (FieldFraming).
GameCamera& AddGameCamera(engine::GameObject& camera, engine::GameObject* fieldArea = nullptr);

// A row's purchase or sale button while the row is shown; null while it is hidden.
engine::GameObject* FindStatBuyButton(engine::World& world, Stat stat);
engine::GameObject* FindLootSellButton(engine::World& world, Loot loot);

}  // namespace scenes
