// The title scene's widgets and their handlers: the column, the quality panel, the games
// service's screens, Escape, and a build without a games service.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/ui/ui_query.h"
#include "tests/game/menu_fixture.h"

namespace menutest {
namespace {

using MenuScene = MenuFixture;

TEST_F(MenuScene, EveryMenuButtonIsThereUnderTheFadedGroup) {
    Open();
    for (const auto& [label, name] : {std::pair{"Play", "PlayButton"},
                                      {"Graphics", "GraphicsButton"},
                                      {"Achievements", "AchievementsButton"},
                                      {"Leaderboard", "LeaderboardButton"},
                                      {"Reset Save", "ResetSaveButton"},
                                      {"Quit", "QuitButton"}}) {
        engine::GameObject* button = engine::FindButtonByLabel(world(), label);
        ASSERT_NE(button, nullptr) << label;
        EXPECT_EQ(button->name, name);
        EXPECT_TRUE(button->IsChildOf(*menu().uiRoot)) << label;
    }
    // The title and the hint stay outside the group that fades.
    for (const char* shown : {"Title", "TouchHint"})
        EXPECT_FALSE(world().Find(shown)->IsChildOf(*menu().uiRoot)) << shown;
    EXPECT_EQ(engine::FindButtonByLabel(world(), "Firewall Defence"), nullptr);
}

TEST_F(MenuScene, QualityButtonsSetTheLevelAndLogTheirLine) {
    OpenLoaded();
    ShowMenu();
    ASSERT_TRUE(driver.ClickButton("Graphics"));
    ASSERT_TRUE(menu().graphicsMenu->activeInHierarchy());
    // Highest first, so every press changes the level.
    const char* labels[] = {"Fantastic", "Beautiful", "Good", "Simple", "Fast", "Fastest"};
    for (int i = 0; i < 6; ++i) {
        engine::Log::ClearRecent();
        ASSERT_TRUE(driver.ClickButton(labels[i]));
        EXPECT_EQ(world().qualityLevel(), 5 - i) << labels[i];
        EXPECT_TRUE(engine::Log::Contains(std::string("Quality Set to ") + labels[i]));
    }
    ASSERT_TRUE(driver.ClickButton("Close"));
    EXPECT_FALSE(menu().graphicsMenu->activeSelf());
}

TEST_F(MenuScene, GamesServiceScreensOpenOnlyWhenSignedIn) {
    Boot();
    struct Case {
        bool signInSucceeds;
        int screens;  // of each kind, after one press of each button
        bool popUp;
    };
    for (const Case c : {Case{false, 0, true}, Case{true, 1, false}}) {
        SCOPED_TRACE(c.signInSucceeds);
        service.signInSucceeds = c.signInSucceeds;
        service.signedIn = false;
        engine.LoadScene("Menu");
        engine.RunSteps(6);  // the title screen signs in again and loads
        if (PopUpManager::Instance->shown()) {
            ASSERT_TRUE(driver.ClickButton("OK"));
        }
        ShowMenu();
        const int achievements = service.achievementScreens;
        const int leaderboards = service.leaderboardScreens;
        for (const char* button : {"Achievements", "Leaderboard"}) {
            ASSERT_TRUE(driver.ClickButton(button));
            EXPECT_EQ(PopUpShows("Unable to connect", "Unable to reach the Games Service?"),
                      c.popUp)
                << button;
            if (c.popUp) {
                ASSERT_TRUE(driver.ClickButton("OK"));
            }
        }
        EXPECT_EQ(service.achievementScreens - achievements, c.screens);
        EXPECT_EQ(service.leaderboardScreens - leaderboards, c.screens);
    }
}

TEST_F(MenuScene, EscapeOpensTheQualityPanelAndClosesWhicheverPanelIsOpen) {
    OpenLoaded();
    auto escape = [&] {
        platform.KeyDown(engine::Key::Escape);
        platform.KeyUp(engine::Key::Escape);
        engine.Step();
    };
    escape();  // the hidden menu shows, with the quality panel open
    EXPECT_TRUE(menu().graphicsMenu->activeSelf());
    EXPECT_TRUE(menu().menuAvailable());
    escape();
    EXPECT_FALSE(menu().graphicsMenu->activeSelf());
    engine.RunSteps(60);
    ASSERT_TRUE(driver.ClickButton("Reset Save"));
    ASSERT_TRUE(menu().resetSaveMenu->activeSelf());
    escape();
    EXPECT_FALSE(menu().resetSaveMenu->activeSelf());
    EXPECT_FALSE(menu().graphicsMenu->activeSelf());
}

// No games service at all: the local copy is the only one. It loads at the first touch, so a
// test (or a tool) that never touches the title screen keeps the record it set.
class MenuWithoutService : public gametest::GameFixture {
  protected:
    TempFolder folder;
    std::unique_ptr<engine::PreferenceStore> store;
};

TEST_F(MenuWithoutService, LocalCopyLoadsAtTheFirstTouch) {
    store = engine::PreferenceStore::Open(folder.Path("preferences.db"));
    ASSERT_NE(store, nullptr);
    world().SetService<engine::PreferenceStore>(store.get());
    store->SetString("SaveString", SaveWithBitcoin(60));
    Boot();
    engine.RunSteps(30);
    EXPECT_FALSE(tower().saveLoaded());
    tower().Currencies[Index(Currency::Bitcoin)] = 5;
    driver.Hold({1500, 900}, 1);
    ASSERT_TRUE(tower().saveLoaded());
    EXPECT_EQ(tower().Currencies[Index(Currency::Bitcoin)], 60);
    EXPECT_FALSE(PopUpManager::Instance->shown());
    engine.RunSteps(60);
    ASSERT_TRUE(driver.ClickButton("Play"));
    EXPECT_EQ(world().activeScene(), "Hub");
}

}  // namespace
}  // namespace menutest
