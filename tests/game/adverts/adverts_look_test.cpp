// Pictures of the adverts for a person to look at: the banner over the title screen and the
// hub, a mission's ability rows with the video rows, and the rewarded video over the mission,
// rendered offscreen. Runs only when
// FD_ADVERTS_SHOT names the PNG to write; the others get ".hub.png", ".game.png" and
// ".video.png" added to that name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/game/look_window.h"

#ifdef FD_HAVE_SDL_BACKEND
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/scenes/scenes.h"
#include "game/services/local_advert_service.h"
#include "game/ui/ad_manager.h"
#include "game/ui/game_ui.h"
#endif

namespace {

TEST(AdvertsLook, PictureOfTheBannerAndTheVideo) {
    const char* path = std::getenv("FD_ADVERTS_SHOT");
    if (!path || !*path) GTEST_SKIP() << "set FD_ADVERTS_SHOT to a PNG path to draw the adverts";
#ifndef FD_HAVE_SDL_BACKEND
    GTEST_SKIP() << "no window backend in this build";
#else
    engine::SdlPlatform platform;
    std::string error;
    if (!gametest::OpenLookWindow(platform, 1920, 1080, &error))
        GTEST_SKIP() << "no offscreen context: " << error;
    {
        engine::Log::SetQuiet(true);
        LocalAdvertService ads{false};
        AdvertService::SetInstance(&ads);
        engine::Engine engine(platform, 7);
        engine.AddStepHook([&] { ads.Pump(engine.world().time().unscaledTime); });
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kStartupScene);
        engine.RunSteps(150);
        ASSERT_TRUE(ads.bannerShown());
        const auto shot = [&](const std::string& file) {
            ASSERT_TRUE(engine::SaveScreenshot(platform, engine.world(), file, &error)) << error;
        };
        shot(path);
        engine.LoadScene("Hub");
        engine.RunSteps(120);
        shot(std::string(path) + ".hub.png");
        engine.LoadScene("Game");
        engine.RunSteps(240);
        GameUI::Instance->NavigateTo(2);  // the ability rows, the videos among them
        engine.Step();
        shot(std::string(path) + ".game.png");
        AdManager::Instance->ShowRewardAd(Currency::Ethereum);
        engine.RunSteps(130);
        shot(std::string(path) + ".video.png");
        AdvertService::SetInstance(nullptr);
        engine::Log::SetQuiet(false);
    }
    platform.Close();
#endif
}

}  // namespace
