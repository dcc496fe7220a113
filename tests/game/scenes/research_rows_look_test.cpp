// A picture of the research rows for a person to look at: the rows in each of their states,
// rendered offscreen in the hub's menu size and in a wider one. Runs only when FD_RESEARCH_SHOT
// names the PNG to write; the wide picture goes to the same name with ".wide.png" added.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/engine.h"
#include "game/economy/research_manager.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"
#include "game/scenes/research_rows.h"
#include "game/scenes/scene_frame.h"
#include "game/scenes/scenes.h"
#include "game/scenes/widgets.h"
#include "tests/game/look_window.h"

namespace {

TEST(ResearchRowsLook, PictureOfEveryState) {
    gametest::RunLook(
        "FD_RESEARCH_SHOT", 1920, 1080,
        [](engine::Platform& platform, const std::string& path, const gametest::LookShot& shot) {
            engine::Engine engine(platform, 7);
            RegisterGameScenes(engine);
            engine::Vec2 area{940, 700};  // the hub's research menu
            engine.RegisterScene("ResearchLook", [&area](engine::Engine& e) {
                scenes::SceneFrame frame =
                    scenes::BuildSceneFrame(e.world(), {0, 6, -12}, {0, 1, 0});
                engine::GameObject& parent = scenes::MakeRect(
                    e.world(), *frame.uiRoot, "ResearchRows", scenes::At({0.5f, 0.5f}, area));
                scenes::BuildResearchRows(e.world(), parent);
            });
            engine.LoadSceneNow(kStartupScene);
            engine.Step();
            TheTower& tower = *TheTower::Instance;
            VornTime::SetTimeScale(0);
            tower.LastSave = VornTime::Time();
            tower.PlayTimeSinceSave = 20000;
            const ResearchInfo logged =
                ResearchManager::Instance->GetResearchInfo(Research::Logged);
            tower.Currencies = {logged.bitcoinCost, 0};  // Logged: Ethereum and loot short
            tower.Loots[size_t(Index(logged.loot))] = logged.lootCost - 1;
            tower.ResearchTime[size_t(Index(Research::Pwned))] = 100;        // complete
            tower.ResearchTime[size_t(Index(Research::Harvest))] = 18200;    // half way
            tower.ResearchTime[size_t(Index(Research::ShockWave))] = 19990;  // just begun
            engine.LoadScene("ResearchLook");
            engine.RunSteps(3);
            shot(engine.world(), path);
            // And in a wider menu.
            area = {1400, 840};
            engine.LoadScene("ResearchLook");
            engine.RunSteps(3);
            shot(engine.world(), path + ".wide.png");
        });
}

}  // namespace
