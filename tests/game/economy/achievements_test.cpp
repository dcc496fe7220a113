// The achievements table: one row for each achievement setting, and every row earned at its
// target, not below it, through the purchase, loot and research paths a player takes.
#include "game/economy/achievements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/economy/stats_helper.h"
#include "game/progress/vorn_time.h"
#include "game/scenes/game_hud.h"
#include "game/scenes/research_rows.h"
#include "game/scenes/scene_frame.h"
#include "game/scenes/widgets.h"
#include "game/ui/game_ui.h"
#include "tests/game/game_fixture.h"
#include "tests/game/recording_games_service.h"
#include "tests/game/services/temp_folder.h"

namespace {

TEST(Achievements, TheFifteenEachWithItsOwnSettingAndName) {
    // What the game has always reported: identifier defaults, goals and targets.
    struct Want {
        std::string id;
        AchievementGoal goal;
        int target;
    };
    std::vector<Want> want;
    for (int tier : {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200})
        want.push_back(
            {"achievement_stat_level_" + std::to_string(tier), AchievementGoal::StatLevel, tier});
    want.push_back({"achievement_all_stats_level_30", AchievementGoal::AllStatsLevel, 30});
    want.push_back({"achievement_research_completed", AchievementGoal::Research, 1});
    want.push_back({"achievement_loot_100", AchievementGoal::Loot, 100});

    const Settings defaults;
    ASSERT_EQ(kAchievements.size(), want.size());
    std::set<std::string> names;
    for (size_t i = 0; i < kAchievements.size(); ++i) {
        const Achievement& a = kAchievements[i];
        EXPECT_EQ(IdOf(defaults, a), want[i].id) << i;
        EXPECT_EQ(a.goal, want[i].goal) << want[i].id;
        EXPECT_EQ(a.target, want[i].target) << want[i].id;
        EXPECT_FALSE(a.description.empty()) << want[i].id;
        EXPECT_TRUE(!a.name.empty() && names.insert(std::string(a.name)).second) << a.name;
    }
    // Every achievement setting is one row's, so settings.ini renames exactly that row.
    for (const Settings::Entry& e : Settings::Table()) {
        if (!e.key.starts_with("achievement")) continue;
        EXPECT_EQ(std::count_if(kAchievements.begin(), kAchievements.end(),
                                [&](const Achievement& a) { return a.id == e.field; }),
                  1)
            << e.key;
    }
}

// The mission HUD and the hub's research rows in one scene, with identifiers a studio's
// settings.ini gave every achievement.
class AchievementPaths : public gametest::GameFixture {
  protected:
    gametest::RecordingGamesService service;
    scenes::GameHud hud;
    TempFolder folder;
    Settings studio;

    void SetUp() override {
        GameFixture::SetUp();
        engine.RegisterScene("HudAndResearch", [this](engine::Engine& e) {
            scenes::SceneFrame frame = scenes::BuildSceneFrame(e.world(), {0, 6, -12}, {0, 1, 0});
            scenes::AddGameCamera(*frame.camera);
            hud = scenes::BuildGameHud(e.world(), *frame.uiRoot);
            engine::GameObject& parent = scenes::MakeRect(e.world(), *frame.uiRoot, "ResearchRows",
                                                          scenes::At({0.3f, 0.5f}, {1000, 700}));
            scenes::BuildResearchRows(e.world(), parent);
        });
        std::string ini;
        for (const Settings::Entry& e : Settings::Table())
            if (e.key.starts_with("achievement"))
                ini += std::string(e.key) + " = studio." + std::string(e.key) + "\n";
        folder.Write("settings.ini", ini);
        studio = Settings::Load(folder.Path());

        Boot();
        world().SetService<Settings>(&studio);
        GamesService::SetInstance(&service);
        VornTime::SetTimeScale(0);  // the play time moves only when a test says so
        engine.LoadScene("HudAndResearch");
        engine.RunSteps(2);
    }
    void TearDown() override {
        GamesService::SetInstance(nullptr);
        world().SetService<Settings>(nullptr);
        GameFixture::TearDown();
    }

    void SetPlayTime(float t) {
        tower().LastSave = VornTime::Time();
        tower().PlayTimeSinceSave = t;
    }
    // Buys the next level of `stat` in the mission, from `from`.
    void Buy(Stat stat, int from) {
        tower().TowerStats[size_t(Index(stat))] = from;
        tower().Currencies[Index(Currency::Bitcoin)] = StatsHelper::Instance->GetPrice(from);
        ASSERT_TRUE(driver.Click(scenes::FindStatBuyButton(world(), stat)));
        ASSERT_EQ(tower().TowerStats[size_t(Index(stat))], from + 1);
    }
    // Brings the record to `measure` on `goal` the way a player does.
    void Reach(AchievementGoal goal, int measure) {
        std::fill(tower().TowerStats.begin(), tower().TowerStats.end(), 0);
        switch (goal) {
            case AchievementGoal::StatLevel:
                Buy(Stat::Attack, measure - 1);
                break;
            case AchievementGoal::AllStatsLevel:
                // Another row than the tiers': a row that sold level 200 takes no more presses.
                std::fill(tower().TowerStats.begin(), tower().TowerStats.end(), measure);
                Buy(Stat::Luck, measure - 1);  // the last stat to get there
                break;
            case AchievementGoal::Loot:
                tower().Loots[2] = measure;
                hud.gameUI->UpdateLootContainer(2);
                break;
            case AchievementGoal::Research: {
                // A run on show; it completes only for a measure of one.
                tower().ResearchTime[size_t(Index(Research::Harvest))] = 100;
                SetPlayTime(1000);
                engine.RunSteps(2);
                SetPlayTime(measure >= 1 ? 10000 : 2000);
                engine.RunSteps(2);
                break;
            }
        }
    }
};

TEST_F(AchievementPaths, EveryRowIsReportedAtItsTargetWithItsOwnIdentifierAndNotBelow) {
    for (const Achievement& a : kAchievements) {
        const std::string& id = studio.*a.id;
        ASSERT_TRUE(id.starts_with("studio.achievement")) << id;
        for (int measure : {a.target - 1, a.target}) {
            SCOPED_TRACE(std::string(a.name) + " at " + std::to_string(measure));
            service.achievements.clear();
            Reach(a.goal, measure);
            const auto reports =
                std::count(service.achievements.begin(), service.achievements.end(), id);
            EXPECT_EQ(reports, measure >= a.target ? 1 : 0);
            // Only the settings' identifiers reach the service.
            for (const std::string& sent : service.achievements)
                EXPECT_TRUE(sent.starts_with("studio.achievement")) << sent;
        }
    }
}

}  // namespace
