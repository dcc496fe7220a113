// The mission director in the real "Game" scene: waves, releases, pauses, rewards, leaving.
#include <cmath>

#include "engine/ui/ui.h"
#include "game/mission/loot_manager.h"
#include "game/ui/game_ui.h"
#include "tests/game/mission/mission_fixture.h"

using MissionDirector = missiontest::MissionFixture;

// In these rows the count fits 10 + 0.4 * wave with the fraction dropped, so wave 7 gives 12.8 and
// lists 12 enemies. The spacing falls by 0.1 s per wave and is back at 1.5 s at multiples of five:
// wave 3 has 1.2 s, wave 7 has 1.3 s.
TEST_F(MissionDirector, WaveSizesAndSpacingFollowTheWave) {
    struct Case {
        int wave;
        size_t count;
        float step;
    };
    Boot();
    for (const Case c : {Case{0, 10, 1.5f},
                         {3, 11, 1.2f},
                         {5, 12, 1.5f},
                         {7, 12, 1.3f},
                         {20, 18, 1.5f},
                         {100, 50, 1.5f}}) {
        SCOPED_TRACE(c.wave);
        LoadMission(c.wave);
        const auto& list = director().Spawning();
        ASSERT_EQ(list.size(), c.count);
        EXPECT_EQ(director().currentWave, c.wave);
        for (size_t k = 0; k < list.size(); ++k) {
            // Record k is due k + 1 spacings after the start, so nothing is due at time zero: in
            // wave 3 the first leaves after 1.2 s and the second after 2.4 s. The tolerance
            // absorbs float rounding, which matters for late records such as the one at 75 s in
            // wave 100.
            EXPECT_NEAR(list[k].time, c.step * float(k + 1), 1e-4f) << k;
            EXPECT_EQ(list[k].type, EnemyType::Worm);
            const int d = int(list[k].diff);
            // The mission's own difficulty has the value 1 here and a stronger enemy the value 2.
            // Either may turn up in a record, so only the range is checked.
            EXPECT_TRUE(d == 1 || d == 2) << d;
        }
        EXPECT_FLOAT_EQ(list[0].time, c.step);
    }
}

TEST_F(MissionDirector, StrongerEnemiesAreAboutOneInTwenty) {
    StartMission(24975, Difficulty::Insane);  // the largest wave below the record cap
    const auto& list = director().Spawning();
    // The list must be at its full size before a share is measured: in a wave of ten, one stronger
    // enemy would already be 10%.
    ASSERT_EQ(list.size(), size_t(GameManager::MAX_SPAWNS_PER_WAVE));
    int stronger = 0;
    for (const auto& s : list) {
        // For Insane the stronger value is 8, and no third value may appear.
        ASSERT_TRUE(s.diff == Difficulty::Insane || int(s.diff) == 8);
        stronger += int(s.diff) == 8;
    }
    EXPECT_NEAR(stronger / double(list.size()), 0.05, 0.01);
}

TEST_F(MissionDirector, SpawnListIsCappedWhateverTheSavedWave) {
    // The largest 32-bit int: a count worked out from it must not overflow or build a giant list,
    // and the loot kinds must stop at kLootCount.
    StartMission(2147483647);
    EXPECT_EQ(director().Spawning().size(), size_t(GameManager::MAX_SPAWNS_PER_WAVE));
    EXPECT_EQ(LootManager::Instance->GetUnlockedLootAmount(), kLootCount);
}

TEST_F(MissionDirector, SpawnKOfWaveZeroLeavesAtStep90kPlusOne) {
    StartMission(0);
    int step = 1;  // the step that built the wave
    for (int k = 1; k <= 3; ++k) {
        // Spawn k of wave 0 is due at 1.5 * k seconds, which is 90 * k steps of 1/60 s. After step
        // 90 the elapsed time only equals the due time and the list still holds ten; step 91 goes
        // past it and leaves nine.
        for (; step < 90 * k; ++step) engine.Step();
        EXPECT_EQ(director().Spawning().size(), size_t(11 - k)) << "not yet at step " << step;
        engine.Step();
        ++step;
        EXPECT_EQ(director().Spawning().size(), size_t(10 - k)) << "released at step " << step;
        // A release moves one enemy from the list to the pool, so the two together still make ten.
        EXPECT_EQ(spawner().enemiesPool().size(), size_t(k));
    }
}

// A record whose time equals the elapsed time is not yet released: record k leaves at the
// first step whose exact elapsed time is past it, one record per step. A game clock that adds
// the float step runs ahead and releases some of these a step early.
TEST_F(MissionDirector, ReleaseStepsFollowTheExactElapsedTime) {
    Boot();
    SetAllStats(200);  // the tower outlives every wave below
    for (const int wave : {1, 3, 8, 10}) {
        SCOPED_TRACE(wave);
        LoadMission(wave);
        // A copy, because the director's own list shrinks as records leave and the expected steps
        // need all of them.
        const std::vector<SpawnInformation> records = director().Spawning();
        std::vector<int> expected;
        // The wave is built in its scene's start, before the tower's step moves the clock, so
        // at step s the elapsed time is s / 60.
        int s = 0;
        for (const auto& r : records) {
            // Going on by at least one step per record keeps the one-per-step rule. The margin of
            // 1e-6 is for due times that float rounding puts just below a whole step; without it
            // they would be expected one step early.
            ++s;
            while (!(double(s) / 60.0 > double(r.time) + 1e-6)) ++s;
            expected.push_back(s);
        }
        std::vector<int> released;
        // Loading used up step 1, so the count goes on from 2. The bound of 5000 ends the loop if
        // releases stop, and the shorter list then fails the comparison.
        for (int step = 2; released.size() < records.size() && step < 5000; ++step) {
            const size_t before = director().Spawning().size();
            engine.Step();
            if (director().Spawning().size() < before) released.push_back(step);
        }
        EXPECT_EQ(released, expected);
        if (wave == 1) {
            // Seven spacings of 1.4 s make 9.8 s, which is exactly step 588, so the seventh record
            // leaves at 589.
            EXPECT_EQ(released.at(6), 589);
        }
        if (wave == 10) {
            // Records 13 and 14 are due at 19.5 s and 21 s, steps 1170 and 1260, and leave one
            // step later.
            EXPECT_EQ(released.at(12), 1171);
            EXPECT_EQ(released.at(13), 1261);
        }
    }
}

TEST_F(MissionDirector, OverdueSpawnsLeaveOnePerFrame) {
    StartMission(0);
    SetAllStats(100);  // the crowd that arrives at once must not end the mission
    tower().Hitpoint = StatsHelper::Instance->GetStatValue(Stat::Firewall, -1);
    director().ModifyTime(100);  // from now on records fall due faster than one per frame
    // One step now adds 100 / 60, about 1.67 s of game time, against 1.5 s between records. The
    // list must still lose exactly one record per step, so ten steps empty it.
    for (int left = 9; left >= 0; --left) {
        engine.Step();
        EXPECT_EQ(director().Spawning().size(), size_t(left));
    }
    EXPECT_TRUE(director().isAlive());
}

TEST_F(MissionDirector, NextWaveStarts301StepsAfterTheFieldIsClearAndNeverWhilePaused) {
    StartMission(0);
    SetAllStats(30);  // shots that end every wave-0 enemy
    // The wave stops being active while enemies are still on the field, as the next check shows,
    // and currentWave does not change yet.
    ASSERT_GT(StepsUntil([&] { return !director().waveActive(); }), 0);
    EXPECT_TRUE(spawner().IsAnyEnemyActive());
    EXPECT_EQ(director().currentWave, 0);
    // The steps are counted from the moment the wave went inactive. 301 steps are just over 5 s at
    // scale 1.
    EXPECT_EQ(StepsUntil([&] { return director().currentWave == 1; }), 301);
    EXPECT_TRUE(director().waveActive());
    EXPECT_EQ(director().Spawning().size(), 10u);

    ASSERT_GT(StepsUntil([&] { return !director().waveActive(); }), 0);
    director().ModifyTime(0);
    // This is more than six times the wait measured above, so only the stopped clock can be
    // holding wave 2 back.
    engine.RunSteps(2000);
    EXPECT_EQ(director().currentWave, 1);
    EXPECT_FALSE(director().waveActive());
}

TEST_F(MissionDirector, StartingLevelMovesUpWhenWaveTenBegins) {
    StartMission(9);
    SetAllStats(30);
    EXPECT_EQ(tower().StartingLevel, 9);
    // Starting at 9 puts the change one wave away: the level is still 9 during wave 9 and must be
    // 10 as soon as wave 10 begins, whose list holds 10 + 0.4 * 10 = 14 records.
    ASSERT_GT(StepsUntil([&] { return director().currentWave == 10; }), 0);
    EXPECT_EQ(tower().StartingLevel, 10);
    EXPECT_TRUE(director().waveActive());
    EXPECT_EQ(director().Spawning().size(), 14u);
}

TEST_F(MissionDirector, LootKindsUnlockedAtStartFollowTheStartingWave) {
    struct Case {
        int wave;
        int unlocked;
    };
    Boot();
    // Every 20 waves add one kind to the first three, so wave 60 gives 3 + 3 = 6. Wave 140 would
    // give 10 and wave 400 would give 23, but both stop at nine.
    for (const Case c : {Case{0, 3}, {19, 3}, {20, 4}, {40, 5}, {60, 6}, {140, 9}, {400, 9}}) {
        SCOPED_TRACE(c.wave);
        LoadMission(c.wave);
        EXPECT_EQ(LootManager::Instance->GetUnlockedLootAmount(), c.unlocked);
        int shown = 0;
        for (engine::GameObject* row : GameUI::Instance->lootContainer->children())
            shown += row->activeSelf();
        EXPECT_EQ(shown, c.unlocked);
        engine.RunSteps(5);  // the mission goes on
        EXPECT_TRUE(director().isAlive());
    }
}

TEST_F(MissionDirector, DefeatPaysAndReportsOnceAndStopsTheClock) {
    StartMission(10, Difficulty::Hard);
    tower().HighestWaveCompleted = 3;
    tower().Currencies[0] = 50;
    // Setting the wave by hand makes it two waves beyond the start at 10. The pay is 2 waves * 4
    // for Hard * 100 = 800, on top of the 50 already held.
    director().currentWave = 12;
    tower().TakeDamage(tower().Hitpoint + 1);
    EXPECT_FALSE(director().isAlive());
    EXPECT_EQ(tower().Currencies[0], 50 + 4 * 2 * 100);
    EXPECT_EQ(director().record.defeatReward, 800);
    // Wave 12 was not finished, so the last completed wave is 11. It beats the old record of 3,
    // which is why it is stored and reported.
    EXPECT_EQ(tower().HighestWaveCompleted, 11);
    ASSERT_EQ(service.scores.size(), 1u);
    EXPECT_EQ(service.scores[0].second, 11);
    EXPECT_EQ(VornTime::TimeScale(), 0.0f);
    EXPECT_TRUE(director().recapMenu->activeSelf());
    // With these buttons locked the player cannot start the clock again behind the recap.
    for (engine::GameObject* child : director().timePanel->children())
        EXPECT_FALSE(child->GetComponentInChildren<engine::Button>(true)->interactable);

    // Hit again below zero: the sound and the lock again, the reward and report not.
    VornTime::SetTimeScale(1);
    tower().TakeDamage(1);
    EXPECT_EQ(VornTime::TimeScale(), 0.0f);
    EXPECT_EQ(tower().Currencies[0], 850);
    EXPECT_EQ(service.scores.size(), 1u);
    // The director's step does nothing any more.
    const auto spawnsLeft = director().Spawning().size();
    // The clock runs again, so a stopped clock cannot be the reason the list stays as it is. 600
    // steps are 10 s, time enough for six records spaced 1.5 s apart.
    VornTime::SetTimeScale(1);
    engine.RunSteps(600);
    EXPECT_EQ(director().Spawning().size(), spawnsLeft);
}

TEST_F(MissionDirector, DefeatInTheFirstWavePaysNothingAndKeepsTheRecord) {
    StartMission(10);
    tower().HighestWaveCompleted = 9;  // StartingWave - 1 does not exceed it
    // Falling in the wave the mission started with leaves 10 - 10 = 0 waves to pay. The last
    // completed wave, 9, only equals the record, so no score is sent.
    tower().TakeDamage(tower().Hitpoint + 1);
    EXPECT_EQ(tower().Currencies[0], 0);
    EXPECT_EQ(tower().HighestWaveCompleted, 9);
    EXPECT_TRUE(service.scores.empty());
}

TEST_F(MissionDirector, OptionPanelPreviewsTheRewardAndLeavingPaysIt) {
    StartMission(10, Difficulty::Insane);
    // Five waves beyond the start * 7 for Insane * 100 gives the 3500 that both the preview and
    // the payment must show.
    director().currentWave = 15;
    ASSERT_TRUE(driver.ClickButton("Options"));
    ASSERT_TRUE(director().optionMenu->activeSelf());
    EXPECT_EQ(director().optionMenu->GetComponentInChildren<engine::Text>()->text,
              "Leaving now will reward you 3500 Bitcoin");
    ASSERT_TRUE(driver.ClickButton("Keep Playing"));
    EXPECT_FALSE(director().optionMenu->activeSelf());
    EXPECT_EQ(tower().Currencies[0], 0);

    ASSERT_TRUE(driver.ClickButton("Options"));
    // A scale other than 1 is set first, so that leaving has something to put back.
    VornTime::SetTimeScale(2);
    // Leaving pays like a defeat but records no completed wave, so the value is kept here to
    // compare afterwards.
    const int highest = tower().HighestWaveCompleted;
    ASSERT_TRUE(driver.ClickButton("Leave Mission"));
    EXPECT_EQ(tower().Currencies[0], 3500);
    EXPECT_EQ(VornTime::TimeScale(), 1.0f);
    EXPECT_EQ(world().activeScene(), "Hub");
    EXPECT_EQ(tower().HighestWaveCompleted, highest);
}

TEST_F(MissionDirector, EscapeTogglesTheOptionPanelLikeItsButton) {
    StartMission(0);
    platform.KeyDown(engine::Key::Escape);
    engine.Step();
    EXPECT_TRUE(director().optionMenu->activeSelf());
    // The release makes the next KeyDown a new press, and the second press has to close the panel.
    platform.KeyUp(engine::Key::Escape);
    platform.KeyDown(engine::Key::Escape);
    engine.Step();
    EXPECT_FALSE(director().optionMenu->activeSelf());
}

TEST_F(MissionDirector, LeavingEndsTheMissionSoALaterDeathPaysNothing) {
    StartMission(10);
    director().currentWave = 13;
    // ToHub pays 3 waves * 100 = 300 at once and ends the mission, while the scene changes only in
    // a later step. A death in between must find nothing left to pay, and the option panel must
    // stay shut.
    director().ToHub();
    EXPECT_EQ(tower().Currencies[0], 300);
    tower().TakeDamage(tower().Hitpoint + 1);  // same step: the scene has not changed yet
    EXPECT_EQ(tower().Currencies[0], 300);
    director().OnOption();
    EXPECT_FALSE(director().optionMenu->activeSelf());
}

TEST_F(MissionDirector, OptionDoesNothingAfterDefeat) {
    StartMission(0);
    tower().TakeDamage(tower().Hitpoint + 1);
    // Called directly and not through the button, so OnOption itself has to refuse.
    director().OnOption();
    EXPECT_FALSE(director().optionMenu->activeSelf());
}

TEST_F(MissionDirector, TimeButtonsSetTheGameClockScale) {
    StartMission(0);
    // x1 comes last, after the clock was stopped, so that it has a change to make.
    for (auto [label, scale] : {std::pair{"x2", 2.0f}, {"x4", 4.0f}, {"||", 0.0f}, {"x1", 1.0f}}) {
        ASSERT_TRUE(driver.ClickButton(label)) << label;
        EXPECT_EQ(VornTime::TimeScale(), scale) << label;
    }
}

TEST_F(MissionDirector, StartUpResetsHitPointsAndTheClock) {
    Boot();
    // The stat is raised before the scene loads, so the full value expected below is the one for
    // level 10, not the 3 hit points left over.
    tower().TowerStats[Index(Stat::Firewall)] = 10;
    tower().Hitpoint = 3;
    VornTime::SetTimeScale(0);  // as a defeat leaves it
    engine.LoadScene("Game");
    engine.RunSteps(2);
    EXPECT_EQ(tower().Hitpoint, StatsHelper::Instance->GetStatValue(Stat::Firewall, -1));
    EXPECT_EQ(VornTime::TimeScale(), 1.0f);
    EXPECT_FALSE(director().recapMenu->activeSelf());
    EXPECT_FALSE(director().optionMenu->activeSelf());
    EXPECT_EQ(tower().transform().localScale, engine::Vec3(1.25f, 1.5f, 1.25f));
    EXPECT_EQ(GameUI::Instance->currentWaveText->text, "0");
    // Two steps in, none of wave 0's ten records is due yet.
    EXPECT_EQ(GameUI::Instance->enemiesRemainingText->text, "10");
}

TEST_F(MissionDirector, CombatLivesOnlyWithTheMissionScene) {
    StartMission(0);
    ASSERT_NE(tower().combat(), nullptr);
    director().ToHub();
    engine.RunSteps(3);
    ASSERT_EQ(world().activeScene(), "Hub");
    // The mission's combat is gone with its scene: no shots and no regeneration in the hub,
    // and damage taken there only costs hit points.
    EXPECT_EQ(tower().combat(), nullptr);
    const double lastRegen = tower().LastRegenTime();
    // One hit point leaves regeneration plenty to restore, and a hit of 2 goes below zero. In a
    // running mission that would be a defeat; here the value must stay at -1 for a whole second
    // and the scene must not change.
    tower().Hitpoint = 1;
    tower().TakeDamage(2);
    engine.RunSteps(60);
    EXPECT_EQ(tower().Hitpoint, -1);
    EXPECT_EQ(tower().LastRegenTime(), lastRegen);
    EXPECT_EQ(world().activeScene(), "Hub");
}
