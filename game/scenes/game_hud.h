// The mission HUD's widgets, built before the director so the HUD starts first. The scene
// builder binds the director's controls to the buttons returned here.
#pragma once

#include <array>

#include "engine/core/world.h"

namespace engine {
class Button;
}
class GameUI;

namespace scenes {

struct GameHud {
    GameUI* gameUI = nullptr;
    engine::GameObject* uiRoot = nullptr;
    engine::GameObject* recapMenu = nullptr;    // hidden by the director at start
    engine::GameObject* optionMenu = nullptr;   // the leave-early panel; first label: reward
    engine::GameObject* timePanel = nullptr;    // children: the four time buttons
    std::array<engine::Button*, 4> timeButtons{};     // pause, x1, x2, x4
    std::array<float, 4> timeAmounts{0, 1, 2, 4};
    engine::Button* optionButton = nullptr;     // toggles the leave-early panel
    engine::Button* confirmLeaveButton = nullptr;
    engine::Button* cancelLeaveButton = nullptr;
    engine::Button* shockWaveButton = nullptr;  // the ability row of ShockWave (later issue)
};

// HUD, loot rows, stat rows, combat-text container and recap panel under the scene's UIRoot.
GameHud BuildGameHud(engine::World& world, engine::GameObject& uiRoot);

}  // namespace scenes
