// The mission's stat rows: a purchase, a refusal, the maximum, the tower's growth, the
// achievement ladder and rows that never show stale values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/economy/abilities.h"
#include "game/economy/stat_container.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/pop_up_manager.h"
#include "game/services/settings.h"
#include "game/ui/game_ui.h"
#include "tests/game/ui/hud_fixture.h"

using hudtest::HudFixture;

namespace {
// Exercises the stat rows as a player would: a buy click or LevelUp compares the balance with the
// price of the current level, then either raises the level, takes the Bitcoin and redraws, or
// opens the pop-up. Levels and balance live in the tower, and the tests write them there directly
// to set up each case. A row catches up with such outside changes on the next engine step, or when
// its panel is shown again.
int32_t& Level(TheTower& t, Stat s) {
    return t.TowerStats[size_t(Index(s))];
}
int32_t& Bitcoin(TheTower& t) {
    return t.Currencies[0];
}
int Price(int level) {
    return StatsHelper::Instance->GetPrice(level);
}
// Finds the button through the row's child object, so a test can look at its state without
// clicking it.
engine::Button& BuyButton(StatContainer& row) {
    return *row.gameObject().FindChild("BuyButton")->GetComponent<engine::Button>();
}
}  // namespace

using StatContainerTest = HudFixture;

TEST_F(StatContainerTest, ExactlyThePriceBuysOneLevel) {
    LoadHud();
    // Pins the first price, so that the 75 below is exactly enough and the balance ends at 0.
    ASSERT_EQ(Price(0), 75);
    Bitcoin(tower()) = 75;
    engine.audio().ClearPlays();
    ASSERT_TRUE(driver.Click(scenes::FindStatBuyButton(world(), Stat::Attack)));
    EXPECT_EQ(Level(tower(), Stat::Attack), 1);
    EXPECT_EQ(Bitcoin(tower()), 0);
    EXPECT_EQ(hud.gameUI->currenciesText[0]->text, "0");
    EXPECT_EQ(PlaysOf("SellSfx"), 1);
    const StatContainer& row = *hud.statRows[0];
    EXPECT_EQ(row.texts[0]->text, "Attack");
    EXPECT_EQ(row.texts[1]->text, StatsHelper::ToReadable(Price(1)));  // "75" style, no verb
    EXPECT_EQ(row.texts[2]->text, "Lv. 1");
    EXPECT_EQ(row.texts[3]->text,
              StatsHelper::ToReadable(StatsHelper::Instance->GetStatValue(Stat::Attack, 1)));
    EXPECT_FALSE(PopUpManager::Instance->shown());
}

TEST_F(StatContainerTest, ShortOfThePriceShowsThePopUpAndChangesNothing) {
    LoadHud();
    // One Bitcoin under the first price of 75, the closest case that must be refused.
    Bitcoin(tower()) = 74;
    ASSERT_TRUE(driver.Click(scenes::FindStatBuyButton(world(), Stat::Regen)));
    EXPECT_EQ(Level(tower(), Stat::Regen), 0);
    EXPECT_EQ(Bitcoin(tower()), 74);
    ASSERT_TRUE(PopUpManager::Instance->shown());
    EXPECT_EQ(PopUpManager::Instance->titleText->text, "Not enough Bitcoin!");
    EXPECT_EQ(PopUpManager::Instance->descriptionText->text,
              "Earn more Bitcoin to buy this upgrade..");
}

TEST_F(StatContainerTest, TheMaximumLevelShowsMaxAndLocksTheButton) {
    LoadHud();
    Level(tower(), Stat::Range) = 49;
    // Lets the row take in the level written above before it is clicked.
    engine.Step();
    // Money for three purchases, so the second click cannot fail for lack of Bitcoin. Only the
    // first one is paid: of 3 x 14698 = 44094, 29396 remains.
    Bitcoin(tower()) = Price(49) * 3;
    StatContainer& row = *hud.statRows[size_t(Index(Stat::Range))];
    ASSERT_TRUE(driver.Click(scenes::FindStatBuyButton(world(), Stat::Range)));
    EXPECT_EQ(Level(tower(), Stat::Range), 50);
    EXPECT_EQ(row.texts[1]->text, "MAX!");
    EXPECT_FALSE(BuyButton(row).interactable);
    ASSERT_TRUE(driver.Click(scenes::FindStatBuyButton(world(), Stat::Range)));
    EXPECT_EQ(Level(tower(), Stat::Range), 50);
    EXPECT_EQ(Bitcoin(tower()), Price(49) * 2);
}

TEST_F(StatContainerTest, OnlyRangeAndFirewallGrowTheTower) {
    LoadHud();
    for (int s = 0; s < kStatCount; ++s) {
        // Settles the scale for the current levels first, so that a difference afterwards comes
        // from this purchase alone.
        tower().RescaleTower(false);
        const engine::Vec3 before = tower().transform().localScale;
        // Levels carry over from no other stat, so each row gets just the price of its own next
        // level.
        Bitcoin(tower()) = Price(Level(tower(), Stat(s)));
        hud.statRows[size_t(s)]->LevelUp();
        const bool grows = Stat(s) == Stat::Range || Stat(s) == Stat::Firewall;
        EXPECT_EQ(tower().transform().localScale != before, grows) << kStatNames[size_t(s)];
    }
}

TEST_F(StatContainerTest, FirewallUpgradeRaisesTheBarsMaximumButNotTheHitpoints) {
    LoadHud();
    const StatsHelper& stats = *StatsHelper::Instance;
    int level = 0;  // the first level whose next one adds hit points
    // Early levels can share a value because the curve is made of whole numbers. Firewall gives 10
    // at levels 0 and 1 and 11 at level 2, so the search stops at 1 and the purchase really moves
    // the maximum.
    while (stats.GetStatValue(Stat::Firewall, level + 1) ==
           stats.GetStatValue(Stat::Firewall, level))
        ++level;
    Level(tower(), Stat::Firewall) = level;
    tower().Hitpoint = 7;
    Bitcoin(tower()) = Price(level);
    hud.statRows[size_t(Index(Stat::Firewall))]->LevelUp();
    const float max = stats.GetStatValue(Stat::Firewall, level + 1);
    EXPECT_EQ(tower().Hitpoint, 7.0f);
    // The bar then reads "7 / 11": the maximum has grown, and the tower's 7 hit points have not
    // been topped up.
    EXPECT_EQ(hud.gameUI->hitpointText->text, "7 / " + std::to_string(std::lround(max)));
}

// Each purchase reports all tiers up to the new level, not just the one it crosses. Going from 10
// to 11 reports 10 again, and from 149 to 150 the list runs in tens to 100 and then jumps to 150.
TEST_F(StatContainerTest, LevelUpReportsEveryTierTheNewLevelHasReached) {
    LoadHud();
    auto tiers = [](std::initializer_list<int> levels) {
        std::vector<std::string> out;
        for (int t : levels) out.push_back("achievement_stat_level_" + std::to_string(t));
        return out;
    };
    struct Case {
        int from;
        std::vector<std::string> reported;
    };
    const std::vector<Case> cases = {
        {8, {}},
        {9, tiers({10})},
        {10, tiers({10})},
        {29, tiers({10, 20, 30})},
        {149, tiers({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150})},
    };
    for (const Case& c : cases) {
        // Reports pile up in the service, so each case starts from an empty list.
        service.achievements.clear();
        Level(tower(), Stat::Attack) = c.from;
        Bitcoin(tower()) = Price(c.from);
        hud.statRows[0]->LevelUp();
        EXPECT_EQ(service.achievements, c.reported) << c.from;
    }
}

TEST_F(StatContainerTest, LastStatToThirtyReportsTheAllStatsAchievement) {
    LoadHud();
    const std::string all = Settings{}.achievementAllStatsLevel30;
    for (int32_t& level : tower().TowerStats) level = 30;
    // Two stats are held back: Attack reaches 30 first while Luck stands at 28, which must not
    // count as all stats. Luck then goes from 29 to 30 and completes the set.
    Level(tower(), Stat::Luck) = 28;
    Level(tower(), Stat::Attack) = 29;
    Bitcoin(tower()) = Price(29);
    hud.statRows[0]->LevelUp();  // Luck is still short
    EXPECT_EQ(std::count(service.achievements.begin(), service.achievements.end(), all), 0);
    Level(tower(), Stat::Luck) = 29;
    Bitcoin(tower()) = Price(29);
    hud.statRows[size_t(Index(Stat::Luck))]->LevelUp();
    // The all-stats report comes after the tier reports of the same purchase, hence the look at
    // the last entry.
    EXPECT_EQ(service.achievements.back(), all);
}

TEST_F(StatContainerTest, RowsRedrawAfterChangesMadeElsewhere) {
    LoadHud();
    StatContainer& speed = *hud.statRows[size_t(Index(Stat::Speed))];
    Level(tower(), Stat::Speed) = 5;  // bought in another row or the hub
    engine.Step();
    EXPECT_EQ(speed.texts[2]->text, "Lv. 5");

    // A boost that starts changes the value the row shows.
    StatContainer& attack = *hud.statRows[0];
    // Kept from before the boost, to prove that the text really changes and does not merely match.
    const std::string plain = attack.texts[3]->text;
    Bitcoin(tower()) = 1000;
    tower().GetComponent<BoostMorale>()->Cast();
    engine.Step();
    // Without a level argument the helper gives the stat's present value, boost included.
    EXPECT_EQ(attack.texts[3]->text,
              StatsHelper::ToReadable(StatsHelper::Instance->GetStatValue(Stat::Attack)));
    EXPECT_NE(attack.texts[3]->text, plain);

    // A hidden row is drawn the moment its panel shows again.
    ASSERT_TRUE(driver.ClickButton("Loot"));
    // Changed while the row is hidden and with no engine step asked for, so the redraw has to come
    // from showing the panel.
    Level(tower(), Stat::Speed) = 6;
    ASSERT_TRUE(driver.ClickButton("Upgrades"));
    EXPECT_EQ(speed.texts[2]->text, "Lv. 6");
}
