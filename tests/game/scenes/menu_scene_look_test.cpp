// A picture of the title screen for a person to look at: the menu shown after a touch, and
// with each of its panels open, rendered offscreen. Runs only when FD_MENU_SHOT names the PNG
// to write; the panels go to the same name with ".graphics.png" and ".reset.png" added.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/engine.h"
#include "game/scenes/scenes.h"
#include "game/ui/menu_manager.h"
#include "tests/game/look_window.h"

namespace {

TEST(MenuLook, PictureOfTheShownMenuAndItsPanels) {
    gametest::RunLook(
        "FD_MENU_SHOT", 1920, 1080,
        [](engine::Platform& platform, const std::string& path, const gametest::LookShot& shot) {
            engine::Engine engine(platform, 7);
            RegisterGameScenes(engine);
            engine.LoadSceneNow(kStartupScene);
            engine.RunSteps(90);
            MenuManager& menu = *MenuManager::Instance;
            menu.OnTouch();  // as a tap would
            engine.RunSteps(70);
            shot(engine.world(), path);
            menu.OnTouch();
            menu.Graphics();
            engine.Step();
            shot(engine.world(), path + ".graphics.png");
            menu.CloseGraphicsMenu();
            menu.resetSaveMenu->SetActive(true);
            engine.Step();
            shot(engine.world(), path + ".reset.png");
        });
}

}  // namespace
