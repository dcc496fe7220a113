// A picture of the title screen for a person to look at: the menu shown after a touch, and
// with each of its panels open, rendered offscreen. Runs only when FD_MENU_SHOT names the PNG
// to write; the panels go to the same name with ".graphics.png" and ".reset.png" added.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/game/look_window.h"

#ifdef FD_HAVE_SDL_BACKEND
#include "engine/backend/headless/driver.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/scenes/scenes.h"
#include "game/ui/menu_manager.h"
#endif

namespace {

TEST(MenuLook, PictureOfTheShownMenuAndItsPanels) {
    const char* path = std::getenv("FD_MENU_SHOT");
    if (!path || !*path) GTEST_SKIP() << "set FD_MENU_SHOT to a PNG path to draw the menu";
#ifndef FD_HAVE_SDL_BACKEND
    GTEST_SKIP() << "no window backend in this build";
#else
    engine::SdlPlatform platform;
    std::string error;
    if (!gametest::OpenLookWindow(platform, 1920, 1080, &error))
        GTEST_SKIP() << "no offscreen context: " << error;
    {
        engine::Log::SetQuiet(true);
        engine::Engine engine(platform, 7);
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kStartupScene);
        engine.RunSteps(90);
        MenuManager& menu = *MenuManager::Instance;
        menu.OnTouch();  // as a tap would
        engine.RunSteps(70);
        const auto shot = [&](const std::string& file) {
            ASSERT_TRUE(engine::SaveScreenshot(platform, engine.world(), file, &error)) << error;
        };
        shot(path);
        menu.OnTouch();
        menu.Graphics();
        engine.Step();
        shot(std::string(path) + ".graphics.png");
        menu.CloseGraphicsMenu();
        menu.resetSaveMenu->SetActive(true);
        engine.Step();
        shot(std::string(path) + ".reset.png");
        engine::Log::SetQuiet(false);
    }
    platform.Close();
#endif
}

}  // namespace
