// The notice of a save backup on the title screen after a reset: both of its lines read inside
// its panel at both window sizes. With FD_PICTURES_DIR naming a folder, the picture is
// written there too.
#ifdef FD_HAVE_SDL_BACKEND

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/headless/driver.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/storage/preference_store.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/save_string.h"
#include "game/progress/the_tower.h"
#include "game/scenes/scenes.h"
#include "game/services/local_games_service.h"
#include "game/ui/toaster.h"
#include "tests/game/look/screen_pictures.h"
#include "tests/game/services/temp_folder.h"

namespace {

using engine::Vec2;

class BackupNoticeLayout : public ::testing::TestWithParam<Vec2> {};

TEST_P(BackupNoticeLayout, TheResetNoticeReadsInsideItsPanel) {
    engine::Log::SetQuiet(true);
    TempFolder folder;
    // Offline: the sign-in fails and the local copy loads.
    LocalGamesService service(folder.Path("cloud"), "tester", true);
    GamesService::SetInstance(&service);
    auto store = engine::PreferenceStore::Open(folder.Path("preferences.db"));
    ASSERT_NE(store, nullptr);
    SaveRecord r;
    r.stamp = 1;
    r.currencies[0] = 500;
    ASSERT_TRUE(store->SetString("SaveString", FormatSaveString(r)));
    engine::HeadlessPlatform platform;
    platform.SetScreenSize(GetParam());
    {
        engine::Engine engine(platform, 7);
        engine::HeadlessDriver driver(engine, platform);
        engine.world().SetService<engine::PreferenceStore>(store.get());
        engine.AddStepHook([&service] { service.Pump(); });
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kStartupScene);
        engine.RunSteps(120);
        ASSERT_TRUE(TheTower::Instance && TheTower::Instance->saveLoaded());
        if (PopUpManager::Instance->shown()) PopUpManager::Instance->OnClick();  // signed out
        driver.Hold(GetParam() * Vec2(0.78f, 0.83f), 1);
        engine.RunSteps(61);
        ASSERT_TRUE(driver.ClickButton("Reset Save"));
        ASSERT_TRUE(driver.ClickButton("Reset"));
        engine.RunSteps(2);
        ASSERT_NE(Toaster::Instance->shown(), nullptr);

        looktest::ScreenPictures(GetParam())
            .Check(engine.world(), engine.ui(), "menu-backup-notice");
    }
    GamesService::SetInstance(nullptr);
    engine::Log::SetQuiet(false);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BackupNoticeLayout,
                         ::testing::Values(Vec2(1280, 720), Vec2(1920, 1080)));

}  // namespace

#endif
