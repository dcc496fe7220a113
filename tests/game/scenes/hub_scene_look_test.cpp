// Pictures of the hub for a person to look at: the overview and each station's menu open,
// rendered offscreen. Runs only when FD_HUB_SHOT names the overview's PNG; each menu goes to
// the same name with ".<station>.png" added.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/engine.h"
#include "game/scenes/scenes.h"
#include "game/ui/hub_manager.h"
#include "game/ui/hub_object.h"
#include "tests/game/look_window.h"

namespace {

TEST(HubLook, PicturesOfTheOverviewAndEveryMenu) {
    gametest::RunLook(
        "FD_HUB_SHOT", 1280, 720,
        [](engine::Platform& platform, const std::string& path, const gametest::LookShot& shot) {
            engine::Engine engine(platform, 7);
            RegisterGameScenes(engine);
            engine.LoadSceneNow(kStartupScene);
            engine.Step();
            engine.LoadScene("Hub");
            engine.RunSteps(120);
            shot(engine.world(), path);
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
                shot(engine.world(), path + "." + station + ".png");
                hubObject->FadeMenu(false);
                hub.SetDesiredWayPoint(hub.defaultCameraWayPoint);
                engine.RunSteps(150);
            }
        });
}

}  // namespace
