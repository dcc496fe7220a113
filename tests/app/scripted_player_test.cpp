// The full player's spending in a real mission: Bitcoin abilities wait until the tower is low.
#include <gtest/gtest.h>

#include "app/scripted_player.h"
#include "game/economy/abilities.h"
#include "game/economy/ability_manager.h"
#include "game/economy/stats_helper.h"
#include "tests/game/mission/mission_fixture.h"

namespace {

class FullPlayerMission : public missiontest::MissionFixture {
  protected:
    // Lets the player act (or the game step) `times` times.
    void Play(app::ScriptedPlayer& player, int times) {
        for (int i = 0; i < times; ++i)
            if (!player.Act()) engine.Step();
    }
    int32_t& Bitcoin() { return tower().Currencies[Index(Currency::Bitcoin)]; }
};

// A strong tower whose cheapest upgrade is dearer than its Bitcoin: at full Firewall the coins
// stay put; once it is down to a third, they go on the morale boost and a mine.
TEST_F(FullPlayerMission, BuysBitcoinAbilitiesOnlyOnceTheTowerIsLow) {
    Boot();
    SetAllStats(30);
    const StatsHelper& stats = *StatsHelper::Instance;
    ASSERT_GE(stats.GetPrice(30), 2 * 500) << "dear enough upgrades for a boost to be allowed";
    LoadMission(0);
    const float max = stats.GetStatValue(Stat::Firewall);
    app::ScriptedPlayer player(engine, platform, *app::FindPlayer("full"));

    Bitcoin() = 800;  // a boost and a mine, not an upgrade
    tower().Hitpoint = max;
    Play(player, 300);
    EXPECT_EQ(Bitcoin(), 800);
    EXPECT_EQ(director().record.minesLaid, 0);
    const BaseAbility& morale = *AbilityManager::Instance->Get(Ability::BoostMorale);
    EXPECT_EQ(morale.lastCast, 0.0f) << "no boost while the tower is well";

    tower().Hitpoint = max / 3;
    Play(player, 300);
    EXPECT_LT(Bitcoin(), 800) << "a Bitcoin ability was bought";
    EXPECT_GT(morale.lastCast, 0.0f) << "the boost was kept for the trouble";
    EXPECT_GE(director().record.minesLaid, 1) << "the mine was laid on a pad";
}

}  // namespace
