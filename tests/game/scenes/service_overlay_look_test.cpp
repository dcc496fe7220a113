// Pictures of the games service's screens for a person to look at, rendered offscreen over the
// title screen. Runs only when FD_OVERLAYS_SHOT names the PNG of the achievements; the last
// achievements page and the leaderboard go to the same name with ".page3.png" and
// ".leaderboard.png" added.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/engine.h"
#include "game/progress/the_tower.h"
#include "game/scenes/scenes.h"
#include "game/scenes/service_overlay_widgets.h"
#include "game/services/local_games_service.h"
#include "game/services/settings.h"
#include "game/ui/menu_manager.h"
#include "game/ui/service_overlay.h"
#include "tests/game/look_window.h"
#include "tests/game/services/temp_folder.h"

namespace {

TEST(OverlaysLook, PictureOfTheAchievementsAndTheLeaderboard) {
    gametest::RunLook(
        "FD_OVERLAYS_SHOT", 1920, 1080,
        [](engine::Platform& platform, const std::string& path, const gametest::LookShot& shot) {
            const TempFolder folder;
            const Settings settings;
            const std::string& board = settings.leaderboardHighestWave;
            for (int i = 0; i < 9; ++i) {
                LocalGamesService rival(folder.Path("cloud"), "rival-" + std::to_string(i + 1),
                                        false);
                rival.SignIn(nullptr);
                rival.Pump();
                rival.ReportLeaderboardScore(board, 60 - 5 * i);
            }
            LocalGamesService service(folder.Path("cloud"), "local-player", false);
            GamesService::SetInstance(&service);
            engine::Engine engine(platform, 7);
            RegisterGameScenes(engine);
            engine.RegisterScene(std::string(kStartupScene), [](engine::Engine& e) {
                scenes::BuildStartup(e);
                // Once the start-up scene builds it itself, this adds no second one.
                if (!e.world().Find("ServiceOverlay"))
                    scenes::BuildServiceOverlay(e.world(), *e.world().Find("Tower"));
            });
            engine.LoadSceneNow(kStartupScene);
            engine.AddStepHook([&service] { service.Pump(); });
            engine.RunSteps(90);
            TheTower& tower = *TheTower::Instance;
            tower.TowerStats[Index(Stat::Attack)] = 23;
            tower.TowerStats[Index(Stat::Range)] = 12;
            tower.Loots[Index(Loot::Emails)] = 64;
            service.ReportAchievementProgress(settings.achievementStatLevel10, 100);
            service.ReportAchievementProgress(settings.achievementStatLevel20, 100);
            service.ReportLeaderboardScore(board, 38);
            MenuManager::Instance->OnTouch();
            engine.RunSteps(70);
            service.ShowAchievements();
            engine.Step();
            shot(engine.world(), path);
            ServiceOverlay::Instance->NextPage();
            ServiceOverlay::Instance->NextPage();
            engine.Step();
            shot(engine.world(), path + ".page3.png");
            service.ShowLeaderboard();
            engine.RunSteps(3);  // the screen, then its page a Pump or two later
            shot(engine.world(), path + ".leaderboard.png");
            GamesService::SetInstance(nullptr);
        });
}

}  // namespace
