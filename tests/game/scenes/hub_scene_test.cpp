// The "Hub" scene's content: every station, menu, row and control a component or the scripted
// player relies on, bound and in place.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "game/economy/loot_menu_container.h"
#include "game/economy/tower_stat_container.h"
#include "game/services/settings.h"
#include "tests/game/hub_fixture.h"

using hubtest::HubFixture;

using HubScene = HubFixture;

// Works from the outside in: the five stations and their menus first, then the contents of the
// mission, tower and loot menus. ASSERT is for values that the next statements dereference or
// index by; EXPECT lets the walk go on and report more in one run.
TEST_F(HubScene, EveryStationMenuRowAndControlIsInPlace) {
    Arrive();
    const int layer = engine::Layers::NameToLayer("HubObject");
    for (const char* name :
         {"MissionTerminal", "TowerConsole", "LootVault", "ResearchLab", "AbilityBay"}) {
        SCOPED_TRACE(name);
        engine::GameObject& o = Object(name);
        EXPECT_EQ(o.layer, layer);
        ASSERT_NE(o.GetComponent<engine::BoxCollider>(), nullptr);
        HubObject& station = Station(name);
        ASSERT_NE(station.menu, nullptr);
        EXPECT_TRUE(station.menu->IsChildOf(*world().FindWithTag("UIRoot")));
    }
    // The cast yields null when the station holds another kind of HubObject, so the assertion
    // checks the derived type too. The stat rows below are compared with this console's label.
    auto* console = dynamic_cast<HubObjectTowerStat*>(&Station("TowerConsole"));
    ASSERT_NE(console, nullptr);

    HubManager& h = hub();
    ASSERT_GE(h.panelGoldText.size(), 5u);
    EXPECT_TRUE(Settings::IsWebLink(h.likeUrl));
    EXPECT_TRUE(Settings::IsWebLink(h.rateUrl));
    engine::GameObject& mission = *Station("MissionTerminal").menu;
    for (const char* diff : {"Easy", "Medium", "Hard", "Insane"}) {
        engine::GameObject* start = mission.FindChild(std::string("Start_") + diff);
        ASSERT_NE(start, nullptr) << diff;
        EXPECT_EQ(TextOf(*start, "Label").text, diff);
    }

    engine::GameObject& tower = *Station("TowerConsole").menu;
    const auto stats = tower.GetComponentsInChildren<TowerStatContainer>();
    ASSERT_EQ(stats.size(), size_t(kStatCount));
    for (int s = 0; s < kStatCount; ++s) {
        const TowerStatContainer& row = *stats[size_t(s)];
        // Rows are taken by position, so they must hang in the menu in Stat order, the first one
        // carrying Stat(0).
        EXPECT_EQ(row.stat, Stat(s));
        // Pointer identity, not equal text: the rows and the console must share one label object.
        EXPECT_EQ(row.panelGoldText, console->bitcoinText);
        ASSERT_NE(row.levelUpBtn, nullptr);
        EXPECT_TRUE(row.bitcoinCostText->gameObject().IsChildOf(row.levelUpBtn->gameObject()));
    }

    engine::GameObject& rows = *Station("LootVault").menu->FindChild("LootRows");
    // The count is exact because GetChild's index doubles as the loot kind: one extra child under
    // LootRows would break the pairing.
    ASSERT_EQ(rows.childCount(), kLootCount);
    for (int l = 0; l < kLootCount; ++l) {
        const auto* row = rows.GetChild(l)->GetComponent<LootMenuContainer>();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->loot, Loot(l));
        ASSERT_NE(row->sellButton, nullptr);
        EXPECT_TRUE(row->sellButtonText->gameObject().IsChildOf(row->sellButton->gameObject()));
    }

    // Left for the research and ability rows, which other builders put there.
    EXPECT_NE(Station("ResearchLab").menu->FindChild("ResearchRows"), nullptr);
    EXPECT_NE(Station("AbilityBay").menu->FindChild("AbilityRows"), nullptr);
}
