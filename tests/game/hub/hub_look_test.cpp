// Pictures of the hub for a person to look at: the overview and each station's menu open,
// rendered offscreen. Runs only when FD_HUB_SHOT names the overview's PNG; each menu goes to
// the same name with ".<station>.png" added.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/game/look_window.h"

#ifdef FD_HAVE_SDL_BACKEND
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/scenes/scenes.h"
#include "game/ui/hub_manager.h"
#include "game/ui/hub_object.h"
#endif

namespace {

// Boots the game on an offscreen window, goes to the hub and saves the overview, then opens each
// station's menu in turn, saves it and closes it again. Menus and camera are driven directly
// through HubObject and HubManager, not by taps. The checks cover only that the stations exist and
// the files are written.
TEST(HubLook, PicturesOfTheOverviewAndEveryMenu) {
    const char* path = std::getenv("FD_HUB_SHOT");
    // An empty value counts as unset.
    if (!path || !*path) GTEST_SKIP() << "set FD_HUB_SHOT to a PNG path to draw the hub";
#ifndef FD_HAVE_SDL_BACKEND
    GTEST_SKIP() << "no window backend in this build";
#else
    engine::SdlPlatform platform;
    std::string error;
    if (!gametest::OpenLookWindow(platform, 1280, 720, &error))
        GTEST_SKIP() << "no offscreen context: " << error;
    {
        engine::Log::SetQuiet(true);
        // The engine lives in this inner block so that it is destroyed before the platform it
        // refers to is closed.
        engine::Engine engine(platform, 7);
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kStartupScene);
        engine.Step();
        engine.LoadScene("Hub");
        engine.RunSteps(120);
        // ASSERT_TRUE returns only from the lambda, so a picture that fails is reported and the
        // remaining stations are still drawn.
        const auto shot = [&](const std::string& file) {
            ASSERT_TRUE(engine::SaveScreenshot(platform, engine.world(), file, &error)) << error;
        };
        shot(path);
        for (const char* station :
             {"MissionTerminal", "TowerConsole", "LootVault", "ResearchLab", "AbilityBay"}) {
            HubManager& hub = *HubManager::Instance;
            engine::GameObject* object = engine.world().Find(station);
            ASSERT_NE(object, nullptr) << station;
            HubObject* hubObject = object->GetComponent<HubObject>();
            ASSERT_NE(hubObject, nullptr) << station;
            hubObject->FadeMenu(true);
            hub.SetDesiredWayPoint(hubObject->waypoint);
            engine.RunSteps(150);
            shot(std::string(path) + "." + station + ".png");
            // The menu is faded out and the camera sent back before the next station, so each
            // picture shows one menu, reached from the default view.
            hubObject->FadeMenu(false);
            hub.SetDesiredWayPoint(hub.defaultCameraWayPoint);
            engine.RunSteps(150);
        }
        engine::Log::SetQuiet(false);
    }
    platform.Close();
#endif
}

}  // namespace
