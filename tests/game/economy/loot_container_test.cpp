// Loot in a mission: which kinds unlock, the drop and its icon, the loot rows and their sale.
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/graphic.h"
#include "game/economy/loot_container.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/combat_text_manager.h"
#include "game/mission/loot_manager.h"
#include "game/services/settings.h"
#include "game/ui/game_ui.h"
#include "tests/game/ui/hud_fixture.h"

using hudtest::HudFixture;

namespace {
// Drives looting on a loaded HUD: kinds unlock in LootManager, a drop adds to the tower's stock
// and raises a marker, and a row sells that stock for Bitcoin. The tests write stock and balance
// straight into the tower, which holds the state the managers and rows share, then read the row
// texts, sounds and achievements that follow. LoadHud has to come first, since it sets up the rows
// and managers the tests reach for.
int32_t Stock(TheTower& t, Loot l) {
    return t.Loots[size_t(Index(l))];
}
// Hands back a reference so that a test can set the balance as well as read it.
int32_t& Bitcoin(TheTower& t) {
    return t.Currencies[0];
}
}  // namespace

using LootContainerTest = HudFixture;

TEST_F(LootContainerTest, UnlockIgnoresKindsOutsideTheNineAndShowsRows) {
    LoadHud();
    LootManager& lm = *LootManager::Instance;
    EXPECT_EQ(lm.GetUnlockedLootAmount(), 3);
    // A mission started at wave 60 adds kinds 3 to 5; waves 140 and up would ask for 9 and more.
    for (int i : {3, 4, 5, 9, 12, -1}) lm.UnlockLoot(i);
    // The mission starts with three kinds; 3, 4 and 5 join them, while 9, 12 and -1 lie outside 0
    // to 8 and must not be counted, so 3 + 3 = 6.
    EXPECT_EQ(lm.GetUnlockedLootAmount(), 6);
    for (int i = 0; i < kLootCount; ++i)
        EXPECT_EQ(lm.lootContainer->GetChild(i)->activeSelf(), i < 6) << i;
}

TEST_F(LootContainerTest, DropsComeOnlyFromUnlockedKindsInEqualShares) {
    LoadHud();
    LootManager& lm = *LootManager::Instance;
    constexpr int kDrops = 600;
    for (int i = 0; i < kDrops; ++i) lm.DropItem();
    int total = 0;
    for (int k = 0; k < kLootCount; ++k) {
        const int n = Stock(tower(), Loot(k));
        total += n;
        if (k < 3) {
            // The choice is random, so each share only has to come close: 600 drops over 3 kinds
            // gives 200, and 140 to 260 passes.
            EXPECT_NEAR(n, kDrops / 3, kDrops / 10) << k;
        } else {
            EXPECT_EQ(n, 0) << k;
        }
    }
    // One unit per drop, none lost and none counted twice.
    EXPECT_EQ(total, kDrops);
    LootContainer& row = *hud.lootRows[0];
    EXPECT_EQ(row.texts[0]->text, "x " + StatsHelper::ToReadable(Stock(tower(), Loot::Emails)));
}

TEST_F(LootContainerTest, DropShowsTheKindsIconRisingAboveTheTower) {
    LoadHud();
    LootManager::Instance->DropItem();
    // The kind is random, so it is read back from the one stock the drop has raised.
    int kind = 0;
    while (Stock(tower(), Loot(kind)) == 0) ++kind;
    const auto& markers = CombatTextManager::Instance->combatTexts();
    ASSERT_EQ(markers.size(), 1u);
    const CombatText& e = markers[0];
    EXPECT_TRUE(e.isActive);
    EXPECT_TRUE(e.lootImage->gameObject().activeSelf());
    EXPECT_FALSE(e.txt->gameObject().activeSelf());
    EXPECT_EQ(e.lootImage->icon, StatsHelper::Instance->lootSprites[size_t(kind)]);
    EXPECT_EQ(e.go->transform.position(), engine::Vec3(0, tower().GetTowerHeight() + 2.5f, 0));
    EXPECT_EQ(e.motion, engine::Vec3(0, 1, 0));
    EXPECT_EQ(e.duration, 1.25f);
}

TEST_F(LootContainerTest, DropWithNothingUnlockedDoesNothing) {
    LoadHud();
    LootManager& spare = world().CreateObject("SpareLoot").AddComponent<LootManager>();
    // The newest manager takes over Instance. It has no kinds unlocked, which the HUD's own
    // manager, starting with three, cannot show.
    ASSERT_EQ(LootManager::Instance, &spare);
    spare.DropItem();
    for (int32_t n : tower().Loots) EXPECT_EQ(n, 0);
    EXPECT_TRUE(CombatTextManager::Instance->combatTexts().empty());
}

TEST_F(LootContainerTest, SellButtonSellsTheWholeStock) {
    LoadHud();
    tower().Loots[size_t(Index(Loot::Passwords))] = 12;
    ASSERT_TRUE(driver.ClickButton("Loot"));
    engine::GameObject* sell = scenes::FindLootSellButton(world(), Loot::Passwords);
    ASSERT_NE(sell, nullptr);
    EXPECT_EQ(scenes::FindLootSellButton(world(), Loot::Passports), nullptr);  // still locked

    // Forgets the sounds made so far, so the counts below belong to the sell clicks alone.
    engine.audio().ClearPlays();
    ASSERT_TRUE(driver.Click(sell));
    // The whole stock goes in one click: 12 units at 275 make 3300.
    EXPECT_EQ(Bitcoin(tower()), 12 * 275);
    EXPECT_EQ(Stock(tower(), Loot::Passwords), 0);
    const LootContainer& row = *hud.lootRows[size_t(Index(Loot::Passwords))];
    EXPECT_EQ(row.texts[0]->text, "x 0");
    EXPECT_EQ(row.texts[1]->text, "Passwords");
    EXPECT_EQ(row.texts[3]->text, "0");
    EXPECT_EQ(hud.gameUI->currenciesText[0]->text, "3300");
    EXPECT_EQ(PlaysOf("SellSfx"), 1);

    // Nothing to sell still sells (nothing) and still sounds.
    ASSERT_TRUE(driver.Click(sell));
    EXPECT_EQ(Bitcoin(tower()), 3300);
    EXPECT_EQ(PlaysOf("SellSfx"), 2);
}

TEST_F(LootContainerTest, SaleThatWouldPassTheLargestBalanceKeepsWhatDoesNotFit) {
    LoadHud();
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int unit = StatsHelper::Instance->GetLootPricePerUnit(Loot::Emails);
    // Leaves room for 20 units and 1 Bitcoin more. At 50 a unit the room is 1001: 20 units take
    // 1000 of it, and a 21st would overflow the 32-bit balance. So 80 of the 100 stay in stock.
    Bitcoin(tower()) = max - 20 * unit - 1;
    tower().Loots[0] = 100;
    hud.lootRows[0]->Sell();
    EXPECT_EQ(Stock(tower(), Loot::Emails), 80);
    EXPECT_EQ(Bitcoin(tower()), max - 1);
}

TEST_F(LootContainerTest, RowRedrawsWhenTheStockChangesElsewhere) {
    LoadHud();
    ASSERT_TRUE(driver.ClickButton("Loot"));
    LootContainer& row = *hud.lootRows[1];
    tower().Loots[1] = 42;  // e.g. spent on research or sold in a way this row did not see
    engine.Step();
    EXPECT_EQ(row.texts[0]->text, "x 42");
    EXPECT_EQ(row.texts[3]->text,
              StatsHelper::ToReadable(42 * StatsHelper::Instance->GetLootPricePerUnit(Loot(1))));

    ASSERT_TRUE(driver.ClickButton("Upgrades"));
    // Written while the row's panel is hidden, so the new value can only appear if showing the
    // panel draws the row again.
    tower().Loots[1] = 7;
    ASSERT_TRUE(driver.ClickButton("Loot"));  // shown again: drawn at once
    EXPECT_EQ(row.texts[0]->text, "x 7");
}

TEST_F(LootContainerTest, HundredUnitsReportTheHoardOnEveryRefresh) {
    LoadHud();
    const std::string hoard = Settings{}.achievementLoot100;
    // One short of the hundred, which must report nothing.
    tower().Loots[2] = 99;
    hud.gameUI->UpdateLootContainer(2);
    EXPECT_TRUE(service.achievements.empty());
    tower().Loots[2] = 100;
    hud.gameUI->UpdateLootContainer(2);
    hud.gameUI->UpdateLootContainer(2);
    // Two refreshes at 100 give two reports: the row keeps no memory of having reported.
    EXPECT_EQ(service.achievements, (std::vector<std::string>{hoard, hoard}));
}
