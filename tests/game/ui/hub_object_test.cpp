// The fading menu of a hub object: start hidden, fade in and out over about a second, reverse
// midway from where it stands, and take input exactly while shown.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/economy/stats_helper.h"
#include "tests/game/hub_fixture.h"

using hubtest::HubFixture;

using HubObjectTest = HubFixture;

TEST_F(HubObjectTest, AMenuStartsHiddenAndFadesInAndOutOverASecond) {
    Arrive();
    HubObject& vault = Station("LootVault");
    engine::CanvasGroup& group = *vault.menu->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(group.alpha, 0);
    EXPECT_FALSE(group.interactable);
    EXPECT_FALSE(group.blocksRaycasts);

    vault.FadeMenu(true);
    EXPECT_TRUE(group.interactable);  // at once, not at the end of the fade
    EXPECT_TRUE(group.blocksRaycasts);
    engine.RunSteps(30);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
    engine.RunSteps(31);  // just past 1: the last opacity written
    EXPECT_GT(group.alpha, 1.0f);
    EXPECT_TRUE(vault.fading());
    engine.Step();  // one frame later the fade ends
    EXPECT_FALSE(vault.fading());
    const float shown = group.alpha;
    engine.RunSteps(10);
    EXPECT_EQ(group.alpha, shown);

    vault.FadeMenu(false);
    EXPECT_FALSE(group.interactable);
    EXPECT_FALSE(group.blocksRaycasts);
    engine.RunSteps(62);
    EXPECT_LT(group.alpha, 0.0f);
    EXPECT_FALSE(vault.fading());
}

TEST_F(HubObjectTest, ReselectingWhileFadingOutFadesBackInFromThere) {
    Arrive();
    Open("MissionTerminal");
    HubObject& terminal = Station("MissionTerminal");
    engine::CanvasGroup& group = *terminal.menu->GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(driver.ClickButton("Back"));
    engine.RunSteps(20);
    const float midway = group.alpha;
    ASSERT_GT(midway, 0.5f);
    ASSERT_LT(midway, 0.8f);
    Tap("MissionTerminal");
    ASSERT_EQ(hub().currentObject(), &terminal);
    // Both steps of the tap still faded out (the menus step before the manager selects);
    // from there it turns back up, never jumping to either end.
    EXPECT_NEAR(group.alpha, midway - 2.0f / 60, 1e-4f);
    engine.RunSteps(10);
    EXPECT_NEAR(group.alpha, midway + 8.0f / 60, 1e-4f);
    EXPECT_TRUE(group.interactable);
}

TEST_F(HubObjectTest, OnlyThePlainObjectLogsItsShowing) {
    Arrive();
    engine::Log::ClearRecent();
    Station("ResearchLab").FadeMenu(true);
    EXPECT_TRUE(engine::Log::Contains("Showing ResearchLab"));
    engine::Log::ClearRecent();
    tower().Currencies[0] = 4321;
    auto& console = static_cast<HubObjectTowerStat&>(Station("TowerConsole"));
    console.bitcoinText->text = "stale";
    console.FadeMenu(true);
    EXPECT_FALSE(engine::Log::Contains("Showing"));
    EXPECT_EQ(console.bitcoinText->text, StatsHelper::ToReadable(4321));
}
