// The booted game with the service's screens built in the start-up scene, as the game does,
// and the real local games service in a folder of the test's own, pumped every step.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/ui.h"
#include "game/feedback/pop_up_manager.h"
#include "game/scenes/service_overlay_widgets.h"
#include "game/services/local_games_service.h"
#include "game/services/settings.h"
#include "game/ui/menu_manager.h"
#include "game/ui/service_overlay.h"
#include "tests/game/game_fixture.h"
#include "tests/game/services/temp_folder.h"

namespace overlaystest {

inline const Settings kSettings;  // the defaults: the identifiers the game reports

class OverlayFixture : public gametest::GameFixture {
  protected:
    TempFolder folder;
    bool offline = false;
    std::unique_ptr<LocalGamesService> service;

    void SetUp() override {
        service = std::make_unique<LocalGamesService>(folder.Path("cloud"), "player", offline);
        GamesService::SetInstance(service.get());
        engine::Log::SetQuiet(true);
        RegisterGameScenes(engine);
        engine.RegisterScene(std::string(kStartupScene), [](engine::Engine& e) {
            scenes::BuildStartup(e);
            // Once the start-up scene builds it itself, this adds no second one.
            if (!e.world().Find("ServiceOverlay"))
                scenes::BuildServiceOverlay(e.world(), *e.world().Find("Tower"));
        });
        engine.LoadSceneNow(kStartupScene);
        engine.AddStepHook([this] { service->Pump(); });
    }
    void TearDown() override {
        GameFixture::TearDown();
        GamesService::SetInstance(nullptr);
    }

    ServiceOverlay& overlay() { return *ServiceOverlay::Instance; }
    MenuManager& menu() { return *MenuManager::Instance; }

    // Boots, lets the sign-in and the load answer, closes the sign-in's pop-up if any, and
    // brings the menu in with a touch.
    void OpenMenu() {
        Boot();
        for (int i = 0; i < 120 && !(tower().saveLoaded() && !tower().savePending()); ++i)
            engine.Step();
        ASSERT_TRUE(tower().saveLoaded());
        if (PopUpManager::Instance->shown()) {
            ASSERT_TRUE(driver.ClickButton("OK"));
        }
        driver.Hold({1500, 900}, 1);
        engine.RunSteps(61);
        ASSERT_TRUE(menu().menuAvailable());
    }
    // Presses a menu button and lets the service's answer arrive.
    void Press(const std::string& label) {
        ASSERT_TRUE(driver.ClickButton(label)) << label;
        engine.Step();
    }
    // What the screen shows: every active text under the dialog, in hierarchy order.
    std::vector<std::string> ShownTexts() {
        std::vector<std::string> out;
        for (const engine::Text* t : overlay().screen->GetComponentsInChildren<engine::Text>())
            if (!t->text.empty()) out.push_back(t->text);
        return out;
    }
    // Another profile on the same "cloud", posting its best.
    void OtherPlayerScores(const std::string& name, int64_t wave) {
        LocalGamesService other(folder.Path("cloud"), name, false);
        other.SignIn(nullptr);
        other.Pump();
        other.ReportLeaderboardScore(kSettings.leaderboardHighestWave, wave);
    }
};

class OfflineOverlayFixture : public OverlayFixture {
  protected:
    OfflineOverlayFixture() { offline = true; }
};

}  // namespace overlaystest
