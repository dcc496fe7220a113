// The title screen's sign-in and load, the start and reset controls that wait for it, late
// answers after the screen has closed, the reset and the quit.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/services/local_games_service.h"
#include "tests/game/menu_fixture.h"

namespace menutest {
namespace {

int Bitcoin(TheTower& t) {
    return t.Currencies[Index(Currency::Bitcoin)];
}

// The sign-in's outcome: true succeeds.
class MenuSignIn : public MenuFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(MenuSignIn, LoadsTheCloudOrOnFailureTheLocalCopy) {
    const bool succeeds = GetParam();
    service.signInSucceeds = succeeds;
    service.cloud = SaveWithBitcoin(300);
    store->SetString("SaveString", SaveWithBitcoin(40));
    Open();
    EXPECT_EQ(service.signIns, 1);
    EXPECT_TRUE(menu().signInPending());
    engine.RunSteps(5);
    EXPECT_FALSE(menu().signInPending());
    ASSERT_TRUE(tower().saveLoaded());
    EXPECT_EQ(Bitcoin(tower()), succeeds ? 300 : 40);
    EXPECT_EQ(
        PopUpShows("Cloud Error", "Unable to connect to the Cloud, loading latest game session"),
        !succeeds);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, MenuSignIn, ::testing::Bool());

using MenuManagerSave = MenuFixture;

TEST_F(MenuManagerSave, PlayAndResetWaitForTheFirstLoad) {
    service.hold = true;
    Open();
    ShowMenu();
    ASSERT_TRUE(driver.ClickButton("Reset Save"));
    EXPECT_FALSE(menu().resetSaveMenu->activeSelf());
    ASSERT_TRUE(driver.ClickButton("Play"));
    engine.RunSteps(3);
    EXPECT_EQ(world().activeScene(), "Menu");
    EXPECT_FALSE(tower().saveLoaded());

    // The sign-in answers; Play still waits while the cloud load is under way.
    service.hold = false;
    engine.Step();
    ASSERT_FALSE(tower().saveLoaded());
    ASSERT_TRUE(driver.ClickButton("Play"));
    engine.Step();
    EXPECT_EQ(world().activeScene(), "Menu");
    engine.RunSteps(3);
    ASSERT_TRUE(tower().saveLoaded());

    // Pressed from code, with no release of the pointer in this frame, Play does nothing.
    menu().ToGame();
    engine.Step();
    EXPECT_EQ(world().activeScene(), "Menu");
    ASSERT_TRUE(driver.ClickButton("Reset Save"));
    EXPECT_TRUE(menu().resetSaveMenu->activeSelf());
    ASSERT_TRUE(driver.ClickButton("Cancel"));
    EXPECT_FALSE(menu().resetSaveMenu->activeSelf());
    ASSERT_TRUE(driver.ClickButton("Play"));
    EXPECT_EQ(world().activeScene(), "Hub");
}

TEST_F(MenuManagerSave, PlayWaitsForTheLoadOfALaterVisit) {
    OpenLoaded();
    service.signedIn = false;  // signed out meanwhile: this visit signs in and loads again
    service.cloud = SaveWithBitcoin(800);
    service.hold = true;
    engine.LoadScene("Menu");
    engine.RunSteps(2);
    ASSERT_TRUE(menu().signInPending());
    ShowMenu();
    ASSERT_TRUE(driver.ClickButton("Play"));
    EXPECT_EQ(world().activeScene(), "Menu");
    // The answers come one a step: the load is under way until the third.
    service.hold = false;
    engine.RunSteps(2);
    ASSERT_TRUE(driver.ClickButton("Play"));
    EXPECT_EQ(world().activeScene(), "Menu");
    engine.Step();
    EXPECT_EQ(Bitcoin(tower()), 800);
    ASSERT_TRUE(driver.ClickButton("Play"));
    EXPECT_EQ(world().activeScene(), "Hub");
}

// A tap anywhere, the fade-in, then "Play": the way the simulator walks into the game.
TEST_F(MenuManagerSave, TapFadeInAndPlayReachTheHub) {
    Boot();
    Tap();
    // What the simulator waits for: the menu available to start, then the fade-in.
    for (int i = 0; i < 120 && !menu().CanStart(); ++i) engine.Step();
    ASSERT_TRUE(menu().CanStart());
    for (int i = 0; i < 120 && menu().fadeInTransition(); ++i) engine.Step();
    EXPECT_EQ(menu().uiRootGroup()->alpha, 1);
    engine::GameObject* play = world().Find("PlayButton");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(driver.Click(play));
    EXPECT_EQ(world().activeScene(), "Hub");
    EXPECT_EQ(MenuManager::Instance, nullptr);
}

// Whether a load finished before the late sign-in was asked.
class MenuLateSignIn : public MenuFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(MenuLateSignIn, AfterLeavingLoadsOnlyIntoANeverLoadedRecord) {
    const bool loadedBefore = GetParam();
    if (loadedBefore) {
        OpenLoaded();
        service.signedIn = false;  // signed out meanwhile: the next visit signs in again
        engine.LoadScene("Menu");
        engine.Step();
    } else {
        Boot();
    }
    service.hold = true;
    engine.Step();  // the title screen starts and asks for the sign-in
    ASSERT_EQ(service.signIns, loadedBefore ? 2 : 1);
    service.cloud = SaveWithBitcoin(500);
    engine.LoadScene("Game");
    engine.Step();
    ASSERT_EQ(MenuManager::Instance, nullptr);
    tower().Currencies[Index(Currency::Bitcoin)] = 77;
    service.hold = false;
    engine.RunSteps(5);
    EXPECT_EQ(Bitcoin(tower()), loadedBefore ? 77 : 500);
    EXPECT_TRUE(tower().saveLoaded());
}

INSTANTIATE_TEST_SUITE_P(Before, MenuLateSignIn, ::testing::Bool());

TEST_F(MenuManagerSave, ReturningSignedInLoadsNothing) {
    OpenLoaded();
    ASSERT_TRUE(service.signedIn);
    tower().Currencies[Index(Currency::Bitcoin)] = 123;
    service.cloud = SaveWithBitcoin(9);
    engine.LoadScene("Menu");
    engine.RunSteps(10);
    EXPECT_EQ(service.signIns, 1);
    EXPECT_EQ(service.opens, 1);
    EXPECT_EQ(Bitcoin(tower()), 123);
}

TEST_F(MenuManagerSave, ConfirmedResetBeginsANewGameAndSavesIt) {
    service.cloud = SaveWithBitcoin(250, 30);
    OpenLoaded();
    ShowMenu();
    ASSERT_EQ(Bitcoin(tower()), 250);
    ASSERT_TRUE(driver.ClickButton("Reset Save"));
    ASSERT_TRUE(driver.ClickButton("Reset"));
    EXPECT_FALSE(menu().resetSaveMenu->activeSelf());
    EXPECT_EQ(Bitcoin(tower()), 0);
    EXPECT_EQ(tower().TowerStats[Index(Stat::Firewall)], 0);
    EXPECT_EQ(menu().offset(), engine::Vec3(0, 0.75f, 6));  // the orbit shrank with the tower
    engine.RunSteps(3);
    SaveRecord cloud;
    ASSERT_TRUE(ParseSaveString(service.cloud, cloud));
    EXPECT_EQ(cloud.currencies[0], 0);
    EXPECT_EQ(cloud.towerStats[Index(Stat::Firewall)], 0);
}

TEST_F(MenuManagerSave, QuitWritesTheBitcoinBalanceAndQuits) {
    OpenLoaded();
    ShowMenu();
    tower().Currencies[Index(Currency::Bitcoin)] = 4321;
    ASSERT_TRUE(driver.ClickButton("Quit"));
    EXPECT_EQ(saveFile->Load("bitcoin", -1), 4321);
    EXPECT_TRUE(platform.QuitRequested());
    EXPECT_TRUE(engine.quitting());
    SaveRecord local;  // the quit hook saved
    ASSERT_TRUE(ParseSaveString(store->GetString("SaveString"), local));
    EXPECT_EQ(local.currencies[0], 4321);
}

using MenuManagerSave = MenuFixture;

TEST_F(MenuManagerSave, QuitBeforeTheFirstLoadWritesNothing) {
    saveFile->Save("bitcoin", 777);
    store->SetString("SaveString", SaveWithBitcoin(555));
    service.hold = true;  // the sign-in never answers: nothing has loaded
    Open();
    ShowMenu();
    ASSERT_FALSE(tower().saveLoaded());
    ASSERT_TRUE(driver.ClickButton("Quit"));
    EXPECT_TRUE(platform.QuitRequested());
    EXPECT_EQ(saveFile->Load("bitcoin", -1), 777);
    EXPECT_EQ(store->GetString("SaveString"), SaveWithBitcoin(555));
}

// The same walk with the game's own games service, online and offline (where the failed
// sign-in's pop-up must be closed first: it covers the menu).
class MenuWithLocalService : public gametest::GameFixture,
                             public ::testing::WithParamInterface<bool> {
  protected:
    TempFolder folder;
    LocalGamesService service{folder.Path("cloud"), "player", GetParam()};

    void SetUp() override {
        GamesService::SetInstance(&service);
        GameFixture::SetUp();
        engine.AddStepHook([this] { service.Pump(); });
    }
    void TearDown() override {
        GameFixture::TearDown();
        GamesService::SetInstance(nullptr);
    }
};

TEST_P(MenuWithLocalService, TapAndPlayReachTheHub) {
    const bool offline = GetParam();
    Boot();
    driver.Hold({1500, 900}, 1);
    for (int i = 0; i < 120 && !MenuManager::Instance->CanStart(); ++i) engine.Step();
    ASSERT_TRUE(MenuManager::Instance->CanStart());
    EXPECT_EQ(PopUpManager::Instance->shown(), offline);
    if (offline) {
        ASSERT_TRUE(driver.ClickButton("OK"));
    }
    ASSERT_TRUE(driver.ClickButton("Play"));
    EXPECT_EQ(world().activeScene(), "Hub");
}

INSTANTIATE_TEST_SUITE_P(Offline, MenuWithLocalService, ::testing::Bool());

}  // namespace
}  // namespace menutest
