// Pictures of the adverts for a person to look at: the banner over the title screen and the
// hub, a mission's ability rows with the video rows, and the rewarded video over the mission,
// rendered offscreen. Runs only when
// FD_ADVERTS_SHOT names the PNG to write; the others get ".hub.png", ".game.png" and
// ".video.png" added to that name.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/engine.h"
#include "game/scenes/scenes.h"
#include "game/services/local_advert_service.h"
#include "game/ui/ad_manager.h"
#include "game/ui/game_ui.h"
#include "tests/game/look_window.h"

namespace {

TEST(AdvertsLook, PictureOfTheBannerAndTheVideo) {
    gametest::RunLook(
        "FD_ADVERTS_SHOT", 1920, 1080,
        [](engine::Platform& platform, const std::string& path, const gametest::LookShot& shot) {
            LocalAdvertService ads{false};
            AdvertService::SetInstance(&ads);
            engine::Engine engine(platform, 7);
            engine.AddStepHook([&] { ads.Pump(engine.world().time().unscaledTime); });
            RegisterGameScenes(engine);
            engine.LoadSceneNow(kStartupScene);
            engine.RunSteps(150);
            EXPECT_TRUE(ads.bannerShown());
            shot(engine.world(), path);
            engine.LoadScene("Hub");
            engine.RunSteps(120);
            shot(engine.world(), path + ".hub.png");
            engine.LoadScene("Game");
            engine.RunSteps(240);
            GameUI::Instance->NavigateTo(2);  // the ability rows, the videos among them
            engine.Step();
            shot(engine.world(), path + ".game.png");
            AdManager::Instance->ShowRewardAd(Currency::Ethereum);
            engine.RunSteps(130);
            shot(engine.world(), path + ".video.png");
            AdvertService::SetInstance(nullptr);
        });
}

}  // namespace
