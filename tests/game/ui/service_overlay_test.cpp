// The achievement and leaderboard screens as a player meets them on the title screen, with
// the real local games service behind them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/game/overlays_fixture.h"

namespace overlaystest {
namespace {

// Returns a reference into kSettings rather than a copy, so each report in these tests goes to the
// same board id that the settings hold.
const std::string& Board() {
    return kSettings.leaderboardHighestWave;
}

using ServiceOverlayTest = OverlayFixture;

// Unlocking comes only from what was reported to the service, while the counts of locked rows come
// from the tower's record; the two are set apart here so that mixing them up fails.
TEST_F(ServiceOverlayTest, AchievementsListEveryAchievementWithTheUnlockedMarked) {
    OpenMenu();
    service->ReportAchievementProgress(kSettings.achievementStatLevel10, 100.0);
    service->ReportAchievementProgress(kSettings.achievementLoot100, 100.0);
    // Luck at 200 is the highest stat and decides the "any stat" counts, each capped at its
    // target: 20 / 20 and 50 / 50. Range at 15 does not hold them back.
    tower().TowerStats[Index(Stat::Range)] = 15;
    tower().TowerStats[Index(Stat::Luck)] = 200;  // reached, but not reported: still locked
    Press("Achievements");
    ASSERT_TRUE(overlay().isOpen());
    EXPECT_EQ(overlay().titleText->text, "Achievements");

    // Every identifier of the settings is listed once, with a name and a description.
    std::set<std::string> expected, listed, names;
    // The expected ids come from the settings table itself through each entry's member pointer, so
    // an achievement key added there is demanded of the screen without editing this test.
    for (const Settings::Entry& e : Settings::Table())
        if (e.key.starts_with("achievement")) expected.insert(kSettings.*e.field);
    for (const ServiceOverlay::AchievementView& a : overlay().achievements()) {
        listed.insert(a.id);
        names.insert(a.name);
        EXPECT_FALSE(a.description.empty()) << a.id;
        EXPECT_EQ(a.unlocked,
                  a.id == kSettings.achievementStatLevel10 || a.id == kSettings.achievementLoot100)
            << a.id;
    }
    EXPECT_EQ(listed, expected);
    // Equal sizes mean no two achievements share a name: a shared one would collapse in the set
    // and leave it smaller than the set of ids.
    EXPECT_EQ(names.size(), expected.size());

    // Page by page, as shown: slot, name, description, status.
    struct Row {
        // Both count from zero, so page 2 here is the one the screen labels "Page 3 / 3".
        int page, slot;
        std::string name, description, status;
    };
    // Keep these sorted by page, since the loop below only ever presses Next. Hardened reads 0 /
    // 30 despite Luck's 200 because "every stat" is held back by the lowest one.
    const std::vector<Row> rows{
        {0, 0, "Level 10", "Raise any stat to level 10", "Unlocked"},
        {0, 1, "Level 20", "Raise any stat to level 20", "20 / 20"},
        {0, 4, "Level 50", "Raise any stat to level 50", "50 / 50"},
        {2, 2, "Hardened", "Raise every stat to level 30", "0 / 30"},
        {2, 3, "Researcher", "Complete a research", "0 / 1"},
        {2, 4, "Data Hoarder", "Hold 100 units of one kind of stolen data", "Unlocked"},
    };
    for (const Row& r : rows) {
        while (overlay().page() < r.page) ASSERT_TRUE(driver.ClickButton("Next"));
        const ServiceOverlay::AchievementRow& row = overlay().achievementRows.at(r.slot);
        ASSERT_TRUE(row.root->activeInHierarchy()) << r.name;
        EXPECT_EQ(row.name->text, r.name);
        EXPECT_EQ(row.description->text, r.description);
        EXPECT_EQ(row.status->text, r.status) << r.name;
        // A full count is not enough for the trophy: Level 20 at 20 / 20 was never reported and
        // keeps the star.
        EXPECT_EQ(row.badge->icon, r.status == "Unlocked" ? "trophy" : "star") << r.name;
    }
    EXPECT_EQ(overlay().pageText->text, "Page 3 / 3");
    EXPECT_FALSE(overlay().nextButton->interactable);
    EXPECT_TRUE(driver.ClickButton("Previous"));
    EXPECT_EQ(overlay().page(), 1);
    // Going back refills the same row objects: Level 50 ended the first page in slot 4, and slot 0
    // now shows Level 60.
    EXPECT_EQ(overlay().achievementRows[0].name->text, "Level 60");
}

TEST_F(ServiceOverlayTest, AchievementProgressFollowsTheRecordAndSavedValuesStayInRange) {
    OpenMenu();
    // With every stat at 31 and then Attack at 42, the highest and the lowest differ, which the
    // "any stat" and "every stat" targets read separately.
    tower().TowerStats.assign(tower().TowerStats.size(), 31);
    tower().TowerStats[Index(Stat::Attack)] = 42;
    // Close to the top of a signed 32-bit integer (2,147,483,647), yet the progress shown must
    // still stop at the target of 100.
    tower().Loots[Index(Loot::Passwords)] = 2'000'000'000;
    Press("Achievements");
    struct Case {
        std::string id;
        int progress, target;
    };
    // Attack's 42 is cut to 40 for the level 40 target but stays 42 against 50 and 200; the lowest
    // stat, 31, is cut to 30.
    for (const Case& c : {Case{kSettings.achievementStatLevel40, 40, 40},
                          Case{kSettings.achievementStatLevel50, 42, 50},
                          Case{kSettings.achievementStatLevel200, 42, 200},
                          Case{kSettings.achievementAllStatsLevel30, 30, 30},
                          Case{kSettings.achievementLoot100, 100, 100}}) {
        // Without this flag an id absent from the list would pass, as none of the comparisons in
        // the loop would run.
        bool found = false;
        for (const ServiceOverlay::AchievementView& a : overlay().achievements()) {
            if (a.id != c.id) continue;
            found = true;
            EXPECT_EQ(a.progress, c.progress) << c.id;
            EXPECT_EQ(a.target, c.target) << c.id;
        }
        EXPECT_TRUE(found) << c.id;
    }
}

TEST_F(ServiceOverlayTest, LeaderboardShowsBestWavesWithThePlayersRowHighlighted) {
    OpenMenu();
    Press("Leaderboard");
    ASSERT_TRUE(overlay().isOpen());
    EXPECT_EQ(overlay().titleText->text, "Leaderboard");
    EXPECT_TRUE(overlay().emptyText->gameObject().activeInHierarchy());
    EXPECT_FALSE(overlay().leaderboardRows[0].root->activeInHierarchy());
    ASSERT_TRUE(driver.ClickButton("Close"));

    // Read when it opens: ten rivals ahead, and this player's best of two reports.
    for (int i = 0; i < 10; ++i) OtherPlayerScores("rival" + std::to_string(i), 100 - i);
    // The lower second report must not replace the first. The rivals hold 100 down to 91, so a
    // best of 12 ranks eleventh.
    service->ReportLeaderboardScore(Board(), 12);
    service->ReportLeaderboardScore(Board(), 9);
    Press("Leaderboard");
    // Pages come from the service a Pump later: the page around the player, then that page
    // on the screen's own boundaries.
    engine.RunSteps(2);
    EXPECT_EQ(overlay().leaderboardTotal(), 11);
    EXPECT_EQ(overlay().leaderboard().size(), 3u);  // the second page holds three rows
    EXPECT_FALSE(overlay().emptyText->gameObject().activeInHierarchy());
    // It opens on the player's page.
    EXPECT_EQ(overlay().pageText->text, "Page 2 / 2");
    // Eleven scores with three on the second page leave eight on the first, so rank 11 is the
    // third row here, index 2, and row 3 stays hidden.
    const ServiceOverlay::LeaderboardRow& mine = overlay().leaderboardRows[2];
    EXPECT_EQ(mine.rank->text, "11");
    EXPECT_EQ(mine.player->text, "player (you)");
    EXPECT_EQ(mine.score->text, "12");
    EXPECT_EQ(mine.background->color, overlay().localRowColour);
    EXPECT_EQ(overlay().leaderboardRows[1].background->color, overlay().rowColour);
    EXPECT_FALSE(overlay().leaderboardRows[3].root->activeInHierarchy());

    ASSERT_TRUE(driver.ClickButton("Previous"));
    // A single step is enough this time, because turning a page needs one answer from the service
    // and not the two that opening takes.
    engine.RunSteps(1);
    const ServiceOverlay::LeaderboardRow& top = overlay().leaderboardRows[0];
    EXPECT_EQ(top.rank->text, "1");
    EXPECT_EQ(top.player->text, "rival0");
    EXPECT_EQ(top.score->text, "100");

    // A new best while the screen is open shows once the service has told it.
    service->ReportLeaderboardScore(Board(), 95);
    engine.RunSteps(2);
    // Five rivals, 100 to 96, stay ahead of 95, which gives rank 6 in row 5. rival5 also has 95,
    // and the player's row comes before it.
    const ServiceOverlay::LeaderboardRow& moved = overlay().leaderboardRows[5];
    EXPECT_EQ(moved.rank->text, "6");
    EXPECT_EQ(moved.player->text, "player (you)");
    EXPECT_EQ(moved.score->text, "95");
    EXPECT_EQ(moved.background->color, overlay().localRowColour);
    EXPECT_EQ(overlay().page(), 0);
}

TEST_F(ServiceOverlayTest, CloseAndEscapeCloseTheScreenAndOnlyIt) {
    OpenMenu();
    EXPECT_EQ(world().FindObjectsOfType<ServiceOverlay>().size(), 1u);
    engine::GameObject& towerObject = tower().gameObject();
    // While closed, the screen is parked under the tower's object; opening moves it under the
    // scene's UIRoot and closing moves it back.
    EXPECT_EQ(overlay().gameObject().parent(), &towerObject);

    Press("Achievements");
    EXPECT_EQ(overlay().gameObject().parent(), world().FindWithTag("UIRoot"));
    ASSERT_TRUE(driver.ClickButton("Close"));
    EXPECT_FALSE(overlay().isOpen());
    EXPECT_FALSE(overlay().screen->activeSelf());
    EXPECT_EQ(overlay().gameObject().parent(), &towerObject);
    // Closing must also clear the service's own shown flag, not just hide the screen.
    EXPECT_FALSE(service->achievementsShown);

    Press("Leaderboard");
    ASSERT_TRUE(overlay().isOpen());
    platform.KeyDown(engine::Key::Escape);
    engine.Step();
    EXPECT_FALSE(overlay().isOpen());
    EXPECT_FALSE(service->leaderboardShown);
    // The same press did not also open the title screen's option panel beneath ...
    EXPECT_FALSE(menu().graphicsMenu->activeSelf());
    // ... which the next one does, with the screen closed.
    platform.KeyUp(engine::Key::Escape);
    // The key was released first, so this counts as a new press and not the old one still held.
    platform.KeyDown(engine::Key::Escape);
    engine.Step();
    EXPECT_TRUE(menu().graphicsMenu->activeSelf());
}

TEST_F(ServiceOverlayTest, OpenScreenTakesEveryPressMeantForTheMenu) {
    OpenMenu();
    Press("Achievements");
    for (const char* label : {"Play", "Reset Save", "Graphics", "Quit"}) {
        // The click reports success even though the menu must not react, so the proof lies in the
        // checks after it.
        ASSERT_TRUE(driver.ClickButton(label)) << label;
        // Steps have to run before checking, since a scene change asked for by a button would only
        // show in a later step.
        engine.RunSteps(2);
        EXPECT_EQ(world().activeScene(), "Menu") << label;
        EXPECT_FALSE(menu().resetSaveMenu->activeSelf()) << label;
        EXPECT_FALSE(menu().graphicsMenu->activeSelf()) << label;
        EXPECT_FALSE(engine.quitting()) << label;
        EXPECT_TRUE(overlay().isOpen()) << label;
    }
}

TEST_F(ServiceOverlayTest, OpenScreenFollowsASceneChangeBelowAShownPopUp) {
    OpenMenu();
    Press("Achievements");
    // Shown after the screen opened, so the pop-up lies above it before the scene changes and the
    // order has to survive the move.
    PopUpManager::Instance->ShowPopup("Cloud Error", "Something to read first");
    engine.LoadScene("Hub");
    engine.Step();
    ASSERT_EQ(world().activeScene(), "Hub");

    // Looked up after the change, because the screen must now hang under the Hub's root and not
    // the title screen's.
    engine::GameObject* root = world().FindWithTag("UIRoot");
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(overlay().isOpen());
    ASSERT_EQ(overlay().gameObject().parent(), root);
    EXPECT_TRUE(overlay().screen->activeInHierarchy());
    // The pop-up stays on top; the screen is just beneath it.
    EXPECT_EQ(PopUpManager::Instance->gameObject().GetSiblingIndex(), root->childCount() - 1);
    // Later siblings lie on top: with five children the pop-up would be at index 4 and this screen
    // at 3.
    EXPECT_EQ(overlay().gameObject().GetSiblingIndex(), root->childCount() - 2);

    // The pop-up goes first, as it lies over the screen's Close button.
    ASSERT_TRUE(driver.ClickButton("OK"));
    ASSERT_TRUE(driver.ClickButton("Close"));
    EXPECT_FALSE(overlay().isOpen());
    EXPECT_EQ(overlay().gameObject().parent(), &tower().gameObject());
    // Closed, it still answers the service in the next scene.
    service->ShowLeaderboard();
    engine.Step();
    EXPECT_TRUE(overlay().isOpen());
    EXPECT_EQ(overlay().gameObject().parent(), world().FindWithTag("UIRoot"));
}

using ServiceOverlayOffline = OfflineOverlayFixture;

TEST_F(ServiceOverlayOffline, SignedOutTheScreensNeverOpen) {
    OpenMenu();
    for (const char* label : {"Achievements", "Leaderboard"}) {
        Press(label);
        EXPECT_FALSE(overlay().isOpen()) << label;
        EXPECT_FALSE(overlay().screen->activeSelf()) << label;
        EXPECT_TRUE(PopUpManager::Instance->shown()) << label;
        EXPECT_EQ(PopUpManager::Instance->titleText->text, "Unable to connect");
        // Dismissed in each round, so that the next label's check cannot be met by a pop-up left
        // over from this one.
        ASSERT_TRUE(driver.ClickButton("OK"));
    }
    service->ShowAchievements();  // the service itself refuses while signed out
    engine.Step();
    EXPECT_FALSE(overlay().isOpen());
}

}  // namespace
}  // namespace overlaystest
