// The hub's own operations: arrival, wave texts and the reset, mission start, options, links,
// the cheat, balances on screen and every save the hub makes.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/economy/stats_helper.h"
#include "game/progress/vorn_time.h"
#include "game/services/settings.h"
#include "tests/game/hub_fixture.h"

using hubtest::HubFixture;

namespace {
// Arrives at the hub with a simulated save service and checks what the hub writes to the tower's
// record, its labels and the service. LoadRecord comes before Arrive wherever a save is expected,
// because the hub does not save a record that was never loaded. A save is opened during the call
// that asks for it and its write is counted some frames later, which is why several tests step the
// engine before reading the write count. Currency balances are read and set in place through the
// two reference helpers, and the labels catch up on the next frame.
int32_t& Bitcoin(TheTower& t) {
    return t.Currencies[size_t(Index(Currency::Bitcoin))];
}
int32_t& Ethereum(TheTower& t) {
    return t.Currencies[size_t(Index(Currency::Ethereum))];
}
}  // namespace

using HubManagerTest = HubFixture;

TEST_F(HubManagerTest, ArrivalSavesOnceRunsTheClockAndDrawsTheTowerSmall) {
    LoadRecord();
    // Set before arrival to show that the hub draws the tower at its base size whatever this stat
    // holds.
    tower().TowerStats[size_t(Index(Stat::Range))] = 40;
    Arrive();
    // Checked before any further step: the save is already opened when Arrive returns, while its
    // write is counted after a few frames.
    EXPECT_EQ(service.opens, 1);
    engine.RunSteps(3);
    EXPECT_EQ(service.writes, 1);
    EXPECT_FLOAT_EQ(VornTime::TimeScale(), 1);
    EXPECT_EQ(tower().transform().localScale,
              engine::Vec3(TheTower::BASE_TOWER_WIDTH, TheTower::BASE_TOWER_HEIGHT,
                           TheTower::BASE_TOWER_WIDTH));
    EXPECT_FALSE(hub().backBtn->interactable);
    engine.RunSteps(30);
    // Thirty more frames add no write, so the save belongs to the arrival and is not repeated
    // while the hub stays open.
    EXPECT_EQ(service.writes, 1);

    // Back from a defeat, the clock stood still; the next arrival runs it and saves again.
    VornTime::SetTimeScale(0);
    Arrive();
    engine.RunSteps(3);
    EXPECT_EQ(service.writes, 2);
    EXPECT_FLOAT_EQ(VornTime::TimeScale(), 1);
}

TEST_F(HubManagerTest, ArrivalBeforeTheFirstLoadWritesNoSave) {
    // LoadRecord is left out on purpose. A save here would store a record that had never been
    // filled from the player's data, so the service must not even be opened.
    Arrive();
    engine.RunSteps(5);
    EXPECT_EQ(service.opens, 0);
    EXPECT_EQ(service.writes, 0);
}

TEST_F(HubManagerTest, WaveTextsAndTheResetPayATenthOfTheWave) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t level, ethereum;
        const char* reward;
        int32_t ethereumAfter;
    };
    // The reward is the wave divided by ten with the remainder dropped: 19 pays 1, so 5 becomes 6,
    // and 9 pays nothing. In the last case 10000 is added to a balance 3 below the largest int32,
    // which must stop at that maximum and not wrap to a negative number.
    const Case cases[] = {
        {19, 5, "1", 6}, {9, 5, "0", 5}, {0, 0, "0", 0}, {100000, kMax - 3, "10000", kMax}};
    LoadRecord();
    Arrive();
    engine.RunSteps(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        tower().StartingLevel = c.level;
        Ethereum(tower()) = c.ethereum;
        // The fields above were written directly, so the wave texts have to be redrawn by hand
        // before they are read.
        hub().UpdateWaveText();
        EXPECT_EQ(hub().startingWaveText->text,
                  "Current Starting Wave : " + std::to_string(c.level));
        EXPECT_EQ(hub().resetWaveText->text,
                  std::string("Reset Wave Progress : +") + c.reward + " Ethereum");
        // Earlier passes and the arrival have saved too, so the count is taken afresh. Each reset
        // must add exactly one write, even when it pays 0.
        const int writes = service.writes;
        hub().OnResetWaveButton();
        // Gives the save time to finish and the balance label a frame to follow the record.
        engine.RunSteps(3);
        EXPECT_EQ(tower().StartingLevel, 0);
        EXPECT_EQ(Ethereum(tower()), c.ethereumAfter);
        EXPECT_EQ(service.writes, writes + 1);
        EXPECT_EQ(hub().startingWaveText->text, "Current Starting Wave : 0");
        EXPECT_EQ(hub().resetWaveText->text, "Reset Wave Progress : +0 Ethereum");
        EXPECT_EQ(hub().panelEthereumText->text, StatsHelper::ToReadable(int(c.ethereumAfter)));
    }
}

TEST_F(HubManagerTest, TheResetButtonOnTheMissionMenuResets) {
    LoadRecord();
    tower().StartingLevel = 42;
    Arrive();
    Open("MissionTerminal");
    ASSERT_TRUE(driver.ClickButton("Reset Wave"));
    EXPECT_EQ(tower().StartingLevel, 0);
    // 42 divided by ten pays 4, and the balance starts from zero here.
    EXPECT_EQ(Ethereum(tower()), 4);
}

TEST_F(HubManagerTest, StartMissionStoresTheDifficultyAndLoadsTheMission) {
    // Names are matched exactly, case included. The empty string and the lower-case "insane" fall
    // back to Easy and log a warning.
    const std::pair<const char*, Difficulty> cases[] = {{"Insane", Difficulty::Insane},
                                                        {"Medium", Difficulty::Medium},
                                                        {"Hard", Difficulty::Hard},
                                                        {"", Difficulty::Easy},
                                                        {"insane", Difficulty::Easy}};
    Arrive();
    for (const auto& [name, want] : cases) {
        SCOPED_TRACE(name);
        // Starts from a difficulty other than the wanted one, so a call that left the field
        // untouched would fail: Hard starts from Medium, the others from Hard.
        tower().ChosenDifficulty = want == Difficulty::Hard ? Difficulty::Medium : Difficulty::Hard;
        // Keeps a warning from an earlier pass from counting for this one.
        engine::Log::ClearRecent();
        hub().StartMission(name);
        EXPECT_EQ(tower().ChosenDifficulty, want);
        EXPECT_EQ(int(tower().ChosenDifficulty), int(want));
        // StartMission asks for the scene and returns. The load waits for the next step, which
        // lets this loop make five calls while still in the hub.
        EXPECT_TRUE(engine.sceneLoadPending());
        EXPECT_EQ(engine::Log::Contains("Wrong Difficulty input.."), want == Difficulty::Easy);
    }
    engine.Step();
    EXPECT_EQ(world().activeScene(), "Game");
    // The last case fell back to Easy, so this fixes the number behind Easy at 1 and shows that
    // the choice survives the scene change.
    EXPECT_EQ(int(tower().ChosenDifficulty), 1);
}

TEST_F(HubManagerTest, OptionsAskBeforeTheTitleScreenAndSaveFirst) {
    LoadRecord();
    Arrive();
    ASSERT_FALSE(hub().optionMenu->activeSelf());
    ASSERT_TRUE(driver.ClickButton("Options"));
    ASSERT_TRUE(hub().optionMenu->activeSelf());
    EXPECT_EQ(hub().optionMenu->GetComponentInChildren<engine::Text>()->text,
              "Return to Main Menu?");
    ASSERT_TRUE(driver.ClickButton("Cancel"));
    EXPECT_FALSE(hub().optionMenu->activeSelf());

    // Escape opens and closes the same dialog.
    platform.KeyDown(engine::Key::Escape);
    // The press and the release each get their own step, so the hub sees one full key stroke.
    engine.Step();
    platform.KeyUp(engine::Key::Escape);
    engine.Step();
    ASSERT_TRUE(hub().optionMenu->activeSelf());

    // The save is asked for before the title screen starts (and loads the local copy).
    engine.RunSteps(3);
    // Read after the arrival's own save has been opened, so the difference below belongs to the
    // Main Menu button.
    const int opens = service.opens;
    ASSERT_TRUE(driver.ClickButton("Main Menu"));
    EXPECT_EQ(service.opens, opens + 1);
    EXPECT_EQ(world().activeScene(), "Menu");
}

TEST_F(HubManagerTest, LinksOpenOnlyCheckedWebLinks) {
    Arrive();
    // Default settings supply the expected addresses, so changing a default does not break this
    // test.
    const Settings defaults;
    ASSERT_TRUE(driver.ClickButton("Like Us"));
    ASSERT_TRUE(driver.ClickButton("Rate Game"));
    ASSERT_EQ(platform.linksOpened().size(), 2u);
    EXPECT_EQ(platform.linksOpened()[0], defaults.likeLink);
    EXPECT_EQ(platform.linksOpened()[1], defaults.rateLink);

    // An empty link, two schemes other than the web's and a web link with a space in it. Each is
    // put straight into the field and must open nothing, which leaves the count at the two links
    // from above.
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://a b"}) {
        hub().likeUrl = bad;
        hub().OnLikeButton();
    }
    EXPECT_EQ(platform.linksOpened().size(), 2u);
}

TEST_F(HubManagerTest, CheatFillsTheRecordTheSameHoweverOftenAndOnlyWithTheFlag) {
    Arrive();
    // The cheat sets amounts and does not add to them, so the second and third calls must give the
    // same numbers as the first.
    for (int calls = 1; calls <= 3; ++calls) {
        hub().Cheat();
        EXPECT_EQ(Bitcoin(tower()), 1000999998);
        EXPECT_EQ(Ethereum(tower()), 999999);
        for (int32_t n : tower().Loots) EXPECT_EQ(n, 9999);
    }
    // No label changes in the call itself; the next frame shows the balance everywhere.
    EXPECT_NE(hub().panelGoldText.back()->text, StatsHelper::ToReadable(1000999998));
    engine.Step();
    for (engine::Text* label : hub().panelGoldText)
        EXPECT_EQ(label->text, StatsHelper::ToReadable(1000999998));

    // The key does nothing without the developer flag, and cheats with it.
    auto pressC = [this] {
        platform.KeyDown(engine::Key::C);
        engine.Step();
        platform.KeyUp(engine::Key::C);
        engine.Step();
    };
    // A small balance that the cheat would overwrite, so an unwanted cheat shows at once.
    Bitcoin(tower()) = 5;
    pressC();
    EXPECT_EQ(Bitcoin(tower()), 5);
    HubCheats cheats{true};
    world().SetService<HubCheats>(&cheats);
    pressC();
    EXPECT_EQ(Bitcoin(tower()), 1000999998);
    // The world holds a pointer to the local flag object, so it must be withdrawn before that
    // object goes out of scope.
    world().SetService<HubCheats>(nullptr);
}

TEST_F(HubManagerTest, BalanceLabelsFollowTheRecord) {
    Bitcoin(tower()) = 1234;
    Ethereum(tower()) = 56;
    Arrive();
    // Guards the loops below, which would pass without checking anything if the list were empty.
    ASSERT_GE(hub().panelGoldText.size(), 4u);
    for (engine::Text* label : hub().panelGoldText)
        EXPECT_EQ(label->text, StatsHelper::ToReadable(1234));
    EXPECT_EQ(hub().panelEthereumText->text, StatsHelper::ToReadable(56));
    // Written to the record with no call to the hub; one frame is enough for every label to pick
    // it up.
    Bitcoin(tower()) = 99;
    engine.Step();
    for (engine::Text* label : hub().panelGoldText)
        EXPECT_EQ(label->text, StatsHelper::ToReadable(99));
}
