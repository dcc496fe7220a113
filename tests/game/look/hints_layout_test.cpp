// Each of a new player's hints on its real screen at 1280x720, 1920x1080 and a portrait
// window, and the mission's at the touch sizes: the text fits its box and the box overlaps no
// control or label. With
// FD_PICTURES_DIR naming a folder, the pictures are written there too.
#ifdef FD_HAVE_SDL_BACKEND

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/headless/driver.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/storage/preference_store.h"
#include "game/progress/the_tower.h"
#include "game/scenes/scenes.h"
#include "game/ui/first_hints.h"
#include "game/ui/hub_manager.h"
#include "tests/game/look/screen_pictures.h"
#include "tests/game/menu_fixture.h"
#include "tests/game/services/temp_folder.h"

namespace {

using engine::Vec2;

// A screen in logical pixels and its device scale; a touch screen is held to the touch rules.
struct Screen {
    Vec2 logical;
    float scale = 1;
};

class HintsLayout : public ::testing::TestWithParam<Screen> {
  protected:
    engine::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessDriver> driver;
    menutest::ScriptedGamesService service;
    std::unique_ptr<TempFolder> data;
    // Declared after `data`, so it is destroyed first: its file lies in that folder.
    std::unique_ptr<engine::PreferenceStore> store;
    std::unique_ptr<looktest::ScreenPictures> pictures;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        GamesService::SetInstance(&service);
        data = std::make_unique<TempFolder>();
        store = engine::PreferenceStore::Open(data->Path("preferences.db"));
        ASSERT_NE(store, nullptr);
        const Vec2 pixels = GetParam().logical * GetParam().scale;
        platform.SetScreenSize(pixels);
        platform.SetDeviceScale(GetParam().scale);
        engine = std::make_unique<engine::Engine>(platform, 7);
        driver = std::make_unique<engine::HeadlessDriver>(*engine, platform);
        engine->world().SetService<engine::PreferenceStore>(store.get());
        RegisterGameScenes(*engine);
        engine->AddStepHook([this] { service.Pump(); });
        engine->LoadSceneNow(kStartupScene);
        engine->RunSteps(6);
        ASSERT_TRUE(TheTower::Instance->saveLoaded());
        looktest::LayoutRules rules;
        if (GetParam().scale > 1) {
            rules.deviceScale = GetParam().scale;
            rules.minControl = 44;
            rules.minText = 12;
        }
        pictures = std::make_unique<looktest::ScreenPictures>(pixels, rules);
    }
    void TearDown() override {
        driver.reset();
        engine.reset();
        pictures.reset();
        GamesService::SetInstance(nullptr);
        engine::Log::SetQuiet(false);
    }
    TheTower& tower() { return *TheTower::Instance; }

    // The hint shown now must be `hint`; then the screen is checked and, when asked, drawn.
    void Check(Hint hint, const std::string& where = "") {
        // A failed ASSERT leaves only this method; the walk goes on to its next line.
        ASSERT_NE(FirstHints::Instance, nullptr);
        ASSERT_EQ(FirstHints::Instance->shown(), hint) << kHintIds[size_t(hint)];
        // `where` keeps two pictures of one hint apart, as with the "-menu" one.
        pictures->Check(engine->world(), engine->ui(),
                        "hint-" + std::string(kHintIds[size_t(hint)]) + where);
    }
    void Next() {
        FirstHints::Instance->Dismiss();
        engine->Step();
    }
};

TEST_P(HintsLayout, EveryHintOnItsScreen) {
    engine->LoadScene("Hub");
    engine->RunSteps(120);
    Check(Hint::HubFirst);

    engine->LoadScene("Game");
    engine->RunSteps(300);
    Check(Hint::MissionStart);
    Next();
    // The money is set before the step, which then finds the condition for the upgrade hint met.
    tower().Currencies[0] = 5000;
    engine->Step();
    Check(Hint::Upgrade);
    Next();
    tower().Loots[0] = 3;
    ASSERT_TRUE(driver->ClickButton("Loot"));
    engine->RunSteps(130);  // past the tab's ripple
    Check(Hint::Loot);

    // The loot hint is not dismissed here, so the hub's hint must appear although the last one was
    // left open.
    engine->LoadScene("Hub");
    engine->RunSteps(120);
    Check(Hint::HubReturn);
    // With a station's menu open, as a player reads it there.
    HubManager& hub = *HubManager::Instance;
    // Holding for one step at the point where the station is drawn now is a tap.
    driver->Hold(hub.ScreenPointOf(*engine->world().Find("TowerConsole")), 1);
    engine->RunSteps(150);
    Check(Hint::HubReturn, "-menu");
    ASSERT_TRUE(driver->ClickButton("Back"));
    engine->RunSteps(150);
    Next();
    Check(Hint::Vault);
    // Stocked before Next, so that the step inside it already sees enough for the research hint.
    tower().Currencies[0] = 100000000;
    tower().Currencies[1] = 100000000;
    for (auto& stock : tower().Loots) stock = 100000;
    Next();
    Check(Hint::Research);
    Next();
    Check(Hint::Abilities);
}

// The mission's hints where the touch layouts have them: a phone upright and on its side, a
// tablet. (The hub's wait for its stations' touch menus.)
class TouchHintsLayout : public HintsLayout {};

TEST_P(TouchHintsLayout, TheMissionsHintsOnATouchScreen) {
    engine->LoadScene("Game");
    engine->RunSteps(300);
    Check(Hint::MissionStart);
    Next();
    tower().Currencies[0] = 5000;
    engine->Step();
    Check(Hint::Upgrade);
    Next();
    tower().Loots[0] = 3;
    ASSERT_TRUE(driver->ClickButton("Loot"));
    engine->RunSteps(130);
    Check(Hint::Loot);
}

INSTANTIATE_TEST_SUITE_P(Touch, TouchHintsLayout,
                         ::testing::Values(Screen{{390, 844}, 3}, Screen{{844, 390}, 3},
                                           Screen{{820, 1180}, 2}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             const Screen& s = info.param;
                             return std::to_string(int(s.logical.x)) + "x" +
                                    std::to_string(int(s.logical.y)) + "at" +
                                    std::to_string(int(s.scale));
                         });

INSTANTIATE_TEST_SUITE_P(Sizes, HintsLayout,
                         ::testing::Values(Screen{{1280, 720}}, Screen{{1920, 1080}},
                                           Screen{{600, 900}}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.logical.x)) + "x" +
                                    std::to_string(int(info.param.logical.y));
                         });

}  // namespace

#endif  // FD_HAVE_SDL_BACKEND
