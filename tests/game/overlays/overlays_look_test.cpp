// Pictures of the games service's screens for a person to look at, rendered offscreen over the
// title screen. Runs only when FD_OVERLAYS_SHOT names the PNG of the achievements; the last
// achievements page and the leaderboard go to the same name with ".page3.png" and
// ".leaderboard.png" added.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/game/services/temp_folder.h"

#include "tests/game/look_window.h"

#ifdef FD_HAVE_SDL_BACKEND
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/progress/the_tower.h"
#include "game/scenes/scenes.h"
#include "game/scenes/service_overlay_widgets.h"
#include "game/services/local_games_service.h"
#include "game/services/settings.h"
#include "game/ui/menu_manager.h"
#include "game/ui/service_overlay.h"
#endif

namespace {

// Draws the achievements and leaderboard screens into PNG files for a person to judge; its only
// checks are that the files could be saved. Rival profiles first post scores into a shared cloud
// folder, then the local player's service is installed and the start-up scene is loaded with the
// overlay in it. Progress is reported and the menu opened before each screen is shown, stepped
// once and saved. Without the path variable, a window backend or an offscreen context the test is
// skipped.
TEST(OverlaysLook, PictureOfTheAchievementsAndTheLeaderboard) {
    const char* path = std::getenv("FD_OVERLAYS_SHOT");
    if (!path || !*path) GTEST_SKIP() << "set FD_OVERLAYS_SHOT to a PNG path to draw the screens";
#ifndef FD_HAVE_SDL_BACKEND
    GTEST_SKIP() << "no window backend in this build";
#else
    engine::SdlPlatform platform;
    std::string error;
    if (!gametest::OpenLookWindow(platform, 1920, 1080, &error))
        GTEST_SKIP() << "no offscreen context: " << error;
    {
        // The inner block makes the engine, the services and the folder go away before the
        // platform is closed at the end.
        const TempFolder folder;
        const Settings settings;
        // A reference into settings, which therefore has to outlive every use of the board name.
        const std::string& board = settings.leaderboardHighestWave;
        for (int i = 0; i < 9; ++i) {
            // Each rival lives for one pass only, but its score stays in the cloud folder that the
            // player's service opens too. The scores run 60, 55, 50 and so on down to 20, so the
            // player's 38 falls between 40 and 35.
            LocalGamesService rival(folder.Path("cloud"), "rival-" + std::to_string(i + 1), false);
            rival.SignIn(nullptr);
            rival.Pump();
            rival.ReportLeaderboardScore(board, 60 - 5 * i);
        }
        LocalGamesService service(folder.Path("cloud"), "local-player", false);
        GamesService::SetInstance(&service);
        engine::Log::SetQuiet(true);
        engine::Engine engine(platform, 7);
        RegisterGameScenes(engine);
        engine.RegisterScene(std::string(kStartupScene), [](engine::Engine& e) {
            scenes::BuildStartup(e);
            // Once the start-up scene builds it itself, this adds no second one.
            if (!e.world().Find("ServiceOverlay"))
                scenes::BuildServiceOverlay(e.world(), *e.world().Find("Tower"));
        });
        // Loads the scene as registered just above, so the overlay exists before anything asks the
        // service to show a screen.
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
        // Gives the menu time to come in after the touch, before a screen is opened over it.
        engine.RunSteps(70);
        // A failed ASSERT leaves only this lambda, so the remaining pictures are still attempted.
        const auto shot = [&](const std::string& file) {
            ASSERT_TRUE(engine::SaveScreenshot(platform, engine.world(), file, &error)) << error;
        };
        service.ShowAchievements();
        engine.Step();
        shot(path);
        // Two moves from the first page lead to the third, hence the file's name.
        ServiceOverlay::Instance->NextPage();
        ServiceOverlay::Instance->NextPage();
        engine.Step();
        shot(std::string(path) + ".page3.png");
        service.ShowLeaderboard();
        engine.Step();
        shot(std::string(path) + ".leaderboard.png");
        engine::Log::SetQuiet(false);
        // The service is local to this block, so the global pointer must be cleared before it is
        // destroyed.
        GamesService::SetInstance(nullptr);
    }
    platform.Close();
#endif
}

}  // namespace
