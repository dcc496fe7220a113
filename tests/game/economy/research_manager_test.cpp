// Research registry: complete strictly after the duration, derived from the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/economy/research_manager.h"
#include "game/economy/stats_helper.h"
#include "tests/game/economy/economy_fixture.h"

using gametest::EconomyFixture;

using ResearchManagerTest = EconomyFixture;

TEST_F(ResearchManagerTest, ResearchRunsUntilJustAfterItsDuration) {
    ResearchManager& rm = *ResearchManager::Instance;
    ASSERT_EQ(rm.researchInfo.size(), 7u);
    // Fixing the duration here keeps the worked times below independent of the registry's own
    // figure for this entry.
    rm.researchInfo[Index(Research::Snoop)].researchTime = 3600;
    tower().ResearchTime[Index(Research::Snoop)] = 100;
    struct Case {
        float t;
        bool complete;
    };
    // Started at 100 with a duration of 3600, the research ends at 100 + 3600 = 3700. Equality
    // still counts as running, so 3700 is false and 3700.01 is true.
    for (const Case c :
         {Case{100, false}, Case{3700, false}, Case{3700.01f, true}, Case{9999, true}}) {
        SetPlayTime(c.t);
        // No engine step runs in this loop, so the unlocked state has to be refreshed by hand
        // after each change of play time.
        rm.UpdateResearchBitArray();
        EXPECT_EQ(rm.IsResearchUnlocked(Research::Snoop), c.complete) << c.t;
    }
    EXPECT_FALSE(rm.IsResearchUnlocked(Research::Pwned));  // never started
}

TEST_F(ResearchManagerTest, TheTowersStepRefreshesResearchAndPricesSetTheFlags) {
    ResearchManager& rm = *ResearchManager::Instance;
    SetPlayTime(1e6f);
    tower().ResearchTime[Index(Research::ShotUpgrade)] = 1;
    tower().ResearchTime[Index(Research::Pwned)] = 1;
    // The play time is already far past the start, yet the answer is still false: the query
    // reports the last refresh and does not work out the result itself.
    EXPECT_FALSE(rm.IsResearchUnlocked(Research::ShotUpgrade));
    engine.Step();
    EXPECT_TRUE(rm.IsResearchUnlocked(Research::ShotUpgrade));
    EXPECT_FALSE(tower().upgradedFiring);  // only a loot price switches it on
    // The price query has a side effect that the next check depends on: it turns upgradedFiring
    // on, so these two lines must keep their order.
    EXPECT_EQ(StatsHelper::Instance->GetLootPricePerUnit(Loot::Emails), 60);
    EXPECT_TRUE(tower().upgradedFiring);
    EXPECT_FALSE(tower().ShockWaveUnlocked);
}

TEST_F(ResearchManagerTest, ScenesProgressFromMinutesToHours) {
    const auto& info = ResearchManager::Instance->researchInfo;
    // Lookups by Index(Research) rely on each entry sitting at its own enum value.
    for (int r = 0; r < kResearchCount; ++r) EXPECT_EQ(info[r].research, Research(r));
    // In the order they come in reach (the dearer later), each takes longer than the one before.
    std::vector<ResearchInfo> byCost(info.begin(), info.end());
    // Sorting works on a copy, because reordering the registry itself would break that indexing.
    std::sort(byCost.begin(), byCost.end(), [](const ResearchInfo& a, const ResearchInfo& b) {
        return a.bitcoinCost < b.bitcoinCost;
    });
    // Times are in seconds: the cheapest takes at most 900, the dearest at least 3600.
    EXPECT_LE(byCost.front().researchTime, 15 * 60);
    EXPECT_GE(byCost.back().researchTime, 60 * 60);
    // The comparison is strict, so two neighbours with equal durations fail.
    for (size_t r = 1; r < byCost.size(); ++r)
        EXPECT_GT(byCost[r].researchTime, byCost[r - 1].researchTime) << int(byCost[r].research);
}
