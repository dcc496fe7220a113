// The hub's tower and loot rows: purchases and refusals, the maximum, the achievement tiers,
// sales and conversions with their limits, and rows that never show stale values.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "game/economy/loot_menu_container.h"
#include "game/economy/stats_helper.h"
#include "game/economy/tower_stat_container.h"
#include "game/feedback/pop_up_manager.h"
#include "game/services/settings.h"
#include "tests/game/hub_fixture.h"

using hubtest::HubFixture;

namespace {

// Largest value a balance or a stock can hold. The tests use it both as ample money and as the
// limit where sales and conversions must stop.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Price of going from this level to the next, so Price(0) buys level 1. It needs
// StatsHelper::Instance, which the fixture provides even before Arrive.
int Price(int level) {
    return StatsHelper::Instance->GetPrice(level);
}

// Reaches the hub's rows by object name and the saved numbers by reference. A test writes a level,
// stock or balance straight into the tower's record, steps the engine so that the rows redraw,
// presses a button and compares both the record and the labels. Rows exist only once Arrive has
// run, while the record can be filled before it.
class HubRows : public HubFixture {
  protected:
    int32_t& Bitcoin() { return tower().Currencies[0]; }
    int32_t& Level(Stat s) { return tower().TowerStats[size_t(Index(s))]; }
    int32_t& Stock(Loot l) { return tower().Loots[size_t(Index(l))]; }
    engine::GameObject& StatRow(Stat s) {
        return Object("TowerStatRow_" + std::string(kStatNames[size_t(Index(s))]));
    }
    TowerStatContainer& StatOf(Stat s) { return *StatRow(s).GetComponent<TowerStatContainer>(); }
    engine::GameObject& LootRow(Loot l) {
        return Object("LootMenuRow_" + std::string(kLootNames[size_t(Index(l))]));
    }
    LootMenuContainer& LootOf(Loot l) { return *LootRow(l).GetComponent<LootMenuContainer>(); }
    // True means that the click landed, not that anything was sold: a locked button still returns
    // true. Check the level or the balance to learn whether the purchase went through.
    bool Buy(Stat s) { return driver.Click(&StatOf(s).levelUpBtn->gameObject()); }
    bool Press(Loot l, std::string_view button) {
        return driver.Click(LootRow(l).FindChild(button));
    }
    const PopUpManager& PopUp() { return *PopUpManager::Instance; }
};

}  // namespace

// Checks both sides of the price limit: a balance equal to the price buys and ends at 0, while one
// coin less changes nothing but the pop-up.
TEST_F(HubRows, ExactlyThePriceBuysOneLevelAndShortOfItShowsThePopUp) {
    ASSERT_EQ(Price(0), 75);
    Bitcoin() = 75;
    Arrive();
    Open("TowerConsole");
    TowerStatContainer& row = StatOf(Stat::Attack);
    EXPECT_EQ(row.bitcoinCostText->text, StatsHelper::ToReadable(75));
    ASSERT_TRUE(Buy(Stat::Attack));
    EXPECT_EQ(Level(Stat::Attack), 1);
    EXPECT_EQ(Bitcoin(), 0);
    EXPECT_EQ(row.levelText->text, "Lv. 1");
    EXPECT_EQ(row.bitcoinCostText->text, StatsHelper::ToReadable(Price(1)));
    EXPECT_EQ(row.panelGoldText->text, "0");
    EXPECT_FALSE(PopUp().shown());

    // The row is a different stat, still at level 0, so its price is 75 again and the balance of
    // 74 is one short.
    Bitcoin() = Price(0) - 1;
    ASSERT_TRUE(Buy(Stat::Regen));
    EXPECT_EQ(Level(Stat::Regen), 0);
    EXPECT_EQ(Bitcoin(), Price(0) - 1);
    ASSERT_TRUE(PopUp().shown());
    EXPECT_EQ(PopUp().titleText->text, "Not enough Bitcoin!");
    EXPECT_EQ(PopUp().descriptionText->text, "Earn more Bitcoin to buy this upgrade..");
}

TEST_F(HubRows, TheMaximumShowsMaxedInGreenAndLocksTheButton) {
    Level(Stat::Range) = 49;
    // Enough for three purchases at this price, so only the level limit can stop the attempts
    // after the first. Two prices must be left at the end.
    Bitcoin() = Price(49) * 3;
    Arrive();
    Open("TowerConsole");
    TowerStatContainer& row = StatOf(Stat::Range);
    const engine::Color before = row.levelText->color;
    // Without this, a label that was green from the start would pass the colour check below.
    ASSERT_NE(before, engine::Color(0, 1, 0, 1));
    ASSERT_TRUE(Buy(Stat::Range));
    EXPECT_EQ(Level(Stat::Range), 50);
    EXPECT_EQ(row.bitcoinCostText->text, "Maxed");
    EXPECT_EQ(row.levelText->color, engine::Color(0, 1, 0, 1));
    EXPECT_FALSE(row.levelUpBtn->interactable);
    ASSERT_TRUE(Buy(Stat::Range));
    row.LevelUp();  // not even a direct call sells past the maximum
    EXPECT_EQ(Level(Stat::Range), 50);
    EXPECT_EQ(Bitcoin(), Price(49) * 2);

    // A save that lowers the level makes the button pressable again.
    Level(Stat::Range) = 10;
    engine.Step();
    EXPECT_TRUE(row.levelUpBtn->interactable);
    EXPECT_EQ(row.bitcoinCostText->text, StatsHelper::ToReadable(Price(10)));
}

TEST_F(HubRows, BuyingRangeOrFirewallGrowsTheHubsTowerToFullSize) {
    Level(Stat::Range) = 30;
    Level(Stat::Firewall) = 30;
    Bitcoin() = kMax;
    Arrive();
    const engine::Vec3 small = tower().transform().localScale;
    Open("TowerConsole");
    ASSERT_TRUE(Buy(Stat::Range));
    // Range alone must already change the size, before Firewall is bought.
    EXPECT_NE(tower().transform().localScale, small);
    ASSERT_TRUE(Buy(Stat::Firewall));
    EXPECT_EQ(Level(Stat::Range), 31);
    EXPECT_EQ(Level(Stat::Firewall), 31);
    // With both stats at 31, the width is 1 + 0.775 = 1.775 and the height 1.5 + 1.55 = 3.05. The
    // comparison is exact, so a change to how the game computes the size can fail here through
    // rounding alone.
    const float w = 1.0f + 31 * 0.025f, h = 1.5f + 31 * 0.05f;
    EXPECT_EQ(tower().transform().localScale, engine::Vec3(w, h, w));
}

TEST_F(HubRows, ALevelUpReportsEveryTierTheNewLevelReached) {
    const Settings settings;
    struct Case {
        int from;
        std::vector<int> tiers;
    };
    // The level after the purchase decides: 8 to 9 reaches no tier, 9 to 10 reaches 10, 10 to 11
    // reports 10 again, and 29 to 30 reports 10, 20 and 30. Tiers passed long ago are reported on
    // every purchase, lowest first.
    const Case cases[] = {{8, {}}, {9, {10}}, {10, {10}}, {29, {10, 20, 30}}};
    Bitcoin() = kMax;
    Arrive();
    Open("TowerConsole");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Level(Stat::Attack) = c.from;
        engine.Step();
        // Cleared after the step and just before the press, so the list holds only what this
        // purchase reports.
        service.achievements.clear();
        ASSERT_TRUE(Buy(Stat::Attack));
        std::vector<std::string> want;
        for (int tier : c.tiers) want.push_back("achievement_stat_level_" + std::to_string(tier));
        EXPECT_EQ(service.achievements, want);
    }
    // Every stat at 30: the all-stats achievement too.
    std::fill(tower().TowerStats.begin(), tower().TowerStats.end(), 30);
    // Luck is the one stat below 30, so this purchase completes the set.
    Level(Stat::Luck) = 29;
    engine.Step();
    service.achievements.clear();
    ASSERT_TRUE(Buy(Stat::Luck));
    ASSERT_FALSE(service.achievements.empty());
    // Luck's own tiers are reported as well, so the all-stats achievement is looked for at the end
    // of the list, after them.
    EXPECT_EQ(service.achievements.back(), settings.achievementAllStatsLevel30);
}

TEST_F(HubRows, RowsRedrawWhenTheRecordChangesElsewhere) {
    Arrive();
    TowerStatContainer& stat = StatOf(Stat::Speed);
    LootMenuContainer& loot = LootOf(Loot::Passports);
    Level(Stat::Speed) = 12;
    Stock(Loot::Passports) = 3;
    engine.Step();
    EXPECT_EQ(stat.levelText->text, "Lv. 12");
    EXPECT_EQ(loot.lootAmount->text, "x3");
    // Opening a menu redraws its rows at once.
    Level(Stat::Speed) = 13;
    // No step runs between the change and the check, so FadeMenu itself has to redraw the rows.
    Station("TowerConsole").FadeMenu(true);
    EXPECT_EQ(stat.levelText->text, "Lv. 13");
}

TEST_F(HubRows, SellingPaysEveryUnitOrOnlyThoseThatFit) {
    struct Case {
        int32_t stock, bitcoin, stockAfter, bitcoinAfter;
    };
    // Passwords sell at 275 without research.
    const Case cases[] = {{12, 0, 0, 3300},
                          {0, 10, 0, 10},
                          {12, kMax - 1000, 9, kMax - 1000 + 3 * 275},
                          {5, kMax, 5, kMax}};
    Arrive();
    Open("LootVault");
    // The expected sums all rest on this price, so a changed price fails here first with a clear
    // cause.
    ASSERT_EQ(StatsHelper::Instance->GetLootPricePerUnit(Loot::Passwords), 275);
    LootMenuContainer& row = LootOf(Loot::Passwords);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stock);
        Stock(Loot::Passwords) = c.stock;
        Bitcoin() = c.bitcoin;
        engine.Step();
        // The button shows the worth of the whole stock, even when only part of it can be sold: 12
        // units read as 3300 in the third case too.
        EXPECT_EQ(row.sellButtonText->text,
                  "Sell\nx" + StatsHelper::ToReadable(int(int64_t(c.stock) * 275)));
        ASSERT_TRUE(Press(Loot::Passwords, "SellButton"));
        EXPECT_EQ(Stock(Loot::Passwords), c.stockAfter);
        EXPECT_EQ(Bitcoin(), c.bitcoinAfter);
        EXPECT_EQ(row.lootAmount->text, "x" + StatsHelper::ToReadable(int(c.stockAfter)));
    }
}

TEST_F(HubRows, ConversionsTurnTenUnitsIntoTheNeighbours) {
    struct Case {
        Loot loot;
        bool up;
        int32_t stock, neighbourBefore;
        int32_t stockAfter, neighbourAfter;
    };
    // One press converts a single batch of ten: upwards it yields 5 of the next kind, downwards 20
    // of the previous one. So 25 IpAddresses fall to 15, and the neighbour goes from 1 to 21. In
    // the last case kMax - 2 + 5 would overflow, so the neighbour stops at kMax, yet the full ten
    // are still taken.
    const Case cases[] = {
        {Loot::Emails, true, 10, 0, 0, 5},
        {Loot::IpAddresses, false, 25, 1, 15, 21},
        {Loot::Savings, true, 10, kMax - 2, 0, kMax},  // the neighbour saturates
    };
    Arrive();
    Open("LootVault");
    for (const Case& c : cases) {
        SCOPED_TRACE(kLootNames[size_t(Index(c.loot))]);
        // The neighbour is the kind one index away, so a case must not convert the first kind down
        // or the last one up.
        const Loot other = Loot(Index(c.loot) + (c.up ? 1 : -1));
        Stock(c.loot) = c.stock;
        Stock(other) = c.neighbourBefore;
        engine.Step();
        ASSERT_TRUE(Press(c.loot, c.up ? "ConvertUpButton" : "ConvertDownButton"));
        EXPECT_EQ(Stock(c.loot), c.stockAfter);
        EXPECT_EQ(Stock(other), c.neighbourAfter);
        EXPECT_EQ(LootOf(other).lootAmount->text,
                  "x" + StatsHelper::ToReadable(int(c.neighbourAfter)));
        EXPECT_EQ(LootOf(c.loot).lootAmount->text,
                  "x" + StatsHelper::ToReadable(int(c.stockAfter)));
        EXPECT_FALSE(PopUp().shown());
    }
}

TEST_F(HubRows, TooFewUnitsShowThePopUpAndTheEndsHaveNoNeighbour) {
    Arrive();
    Open("LootVault");
    // One short of the ten that a conversion takes.
    Stock(Loot::Passwords) = 9;
    Stock(Loot::Passports) = 4;
    ASSERT_TRUE(Press(Loot::Passwords, "ConvertUpButton"));
    EXPECT_EQ(Stock(Loot::Passwords), 9);
    EXPECT_EQ(Stock(Loot::Passports), 4);
    ASSERT_TRUE(PopUp().shown());
    EXPECT_EQ(PopUp().titleText->text, "Not enough Passwords!");
    EXPECT_EQ(PopUp().descriptionText->text,
              "You need at least 10 Passwords in order to complete this action!");
    // The helper hands out a const reference, and OnClick changes the pop-up. It must be closed
    // here, or the last check would find this one still shown.
    const_cast<PopUpManager&>(PopUp()).OnClick();

    // The first kind converts no lower and the last no higher: locked, and nothing taken.
    EXPECT_FALSE(LootOf(Loot::Emails).convertDown->interactable);
    EXPECT_TRUE(LootOf(Loot::Emails).convertUp->interactable);
    EXPECT_FALSE(LootOf(Loot::BankAccounts).convertUp->interactable);
    EXPECT_TRUE(LootOf(Loot::BankAccounts).convertDown->interactable);
    // Plenty of stock, so a refusal below can only come from the missing neighbour.
    Stock(Loot::Emails) = 50;
    Stock(Loot::BankAccounts) = 50;
    ASSERT_TRUE(Press(Loot::Emails, "ConvertDownButton"));
    // Calling Convert directly goes round the locked button, so the method itself must refuse at
    // both ends and do so without a pop-up.
    LootOf(Loot::Emails).Convert(false);
    LootOf(Loot::BankAccounts).Convert(true);
    EXPECT_EQ(Stock(Loot::Emails), 50);
    EXPECT_EQ(Stock(Loot::BankAccounts), 50);
    EXPECT_FALSE(PopUp().shown());
}
