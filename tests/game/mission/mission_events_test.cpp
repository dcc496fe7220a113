// Each event of a real mission and what must follow it where the player sees and hears it: the
// HUD's labels and bar, the sounds played and the effects spawned. One row per event, each in
// a fresh mission; a row fails when any of the calls that make its results is taken away.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/ui/ui.h"
#include "game/economy/loot_container.h"
#include "game/mission/loot_manager.h"
#include "game/scenes/game_values.h"
#include "game/ui/game_ui.h"
#include "tests/game/mission/mission_fixture.h"

namespace {

class MissionEvents : public missiontest::MissionFixture {
  protected:
    GameUI& ui() { return *GameUI::Instance; }
    // Covers the plays logged since the last ClearPlays, which the table test calls just before a
    // row's cause.
    int PlaysOf(std::string_view source) {
        const auto& plays = engine.audio().plays();
        return int(std::count_if(plays.begin(), plays.end(),
                                 [&](const engine::PlayRecord& p) { return p.source == source; }));
    }
    // Objects waiting to be destroyed can still be in the world's list, so they are left out. An
    // object under an inactive parent does not count either, because the player would not see it.
    std::vector<engine::GameObject*> ActiveNamed(std::string_view name) {
        std::vector<engine::GameObject*> out;
        for (const auto& o : world().objects())
            if (o->name == name && o->activeInHierarchy() && !o->destroyRequested())
                out.push_back(o.get());
        return out;
    }
    // Reads the row's own switch and not its state in the hierarchy, which a closed tab would turn
    // off. A missing row counts as not shown.
    bool LootRowShown(int kind) {
        // Looked up whether or not the loot tab is open.
        const std::string name = "LootRow_" + std::string(kLootNames[size_t(kind)]);
        for (const auto& o : world().objects())
            if (o->name == name && !o->destroyRequested()) return o->activeSelf();
        return false;
    }
    // Steps until wave `w` begins, each enemy shot down as it arrives (as a strong tower would).
    int StepsUntilWave(int w) {
        // The condition acts as well as checks: at every call it kills whatever is alive, so the
        // tower survives even at wave 139 with its stats at 0. The damage of 1e30 is meant to
        // exceed any hit points.
        return StepsUntil([&] {
            for (Enemy* e : spawner().enemiesPool())
                if (e->isAlive) e->TakeDamage(1e30f, false);
            return director().currentWave == w;
        });
    }
    // Asks for the value again at each call, so it follows the stat level the row has set.
    float MaxHitpoint() { return StatsHelper::Instance->GetStatValue(Stat::Firewall, -1); }
    float BarFill() { return ui().hitpointBar->transform.localScale.x; }
    // An enemy that reaches the tower at once and strikes it.
    Enemy& Striker(float damage) {
        // The walk of 1e-4 s is over within a single step of 1/60 s, so the strike does not have
        // to wait for an approach.
        Enemy& e = PlaceEnemy({0, 0, 1.4f}, 1e-4f);
        e.damage = damage;
        return e;
    }
};

// One row of the table. The loop at the end of the test runs cause, then checks sounds, then runs
// follows, all in the same mission.
struct EventCase {
    const char* event;
    int startWave;
    int statLevel;                    // every stat
    bool director;                    // false: the test owns the field
    std::function<void()> cause;      // drives the mission until the event has happened
    std::vector<const char*> sounds;  // sources that must have played meanwhile
    std::function<void()> follows;    // labels, bar and effects after it
};

TEST_F(MissionEvents, EachEventShowsAndSoundsWhatFollowsIt) {
    Boot();
    // These three carry values from a row's cause to its follows. The lambdas capture them by
    // reference, so they must outlive the table.
    Enemy* enemy = nullptr;
    engine::Vec3 enemyAt{0};
    std::string fullText;
    const std::vector<EventCase> cases = {
        {"a spawn",
         0,
         0,
         true,
         [&] {
             ASSERT_EQ(ui().enemiesRemainingText->text, "10");
             ASSERT_GT(StepsUntil([&] { return director().Spawning().size() == 9; }), 0);
             engine.Step();  // the enemy's own first step
         },
         {},
         [&] {
             // The label counts the records still waiting to leave, not the enemies on the field:
             // it reads 9 while one enemy walks.
             EXPECT_EQ(ui().enemiesRemainingText->text, "9");
             ASSERT_EQ(spawner().enemiesPool().size(), 1u);
             const Enemy& e = *spawner().enemiesPool()[0];
             EXPECT_TRUE(e.isAlive);
             // It turns to face the tower as it walks in.
             const engine::Vec3 towards = glm::normalize(-e.transform().position());
             // A dot product above 0.999 allows about 2.6 degrees between the enemy's forward
             // direction and the line to the tower at the origin.
             EXPECT_GT(glm::dot(e.transform().forward(), towards), 0.999f);
         }},
        {"the spawns of a wave",
         0,
         0,
         true,
         [&] { ASSERT_GT(StepsUntil([&] { return director().Spawning().empty(); }), 0); },
         {},
         [&] {
             // The spawner draws each new copy's template: a wave holds several kinds.
             std::set<std::string> kinds;
             for (const Enemy* e : spawner().enemiesPool()) kinds.insert(e->gameObject().name);
             EXPECT_GE(kinds.size(), 2u);
             // The list is empty, so the label reads 0 although the spawned enemies are in the
             // pool.
             EXPECT_EQ(ui().enemiesRemainingText->text, "0");
         }},
        {"a new wave",
         0,
         0,
         true,
         [&] {
             ASSERT_EQ(ui().currentWaveText->text, "0");
             ASSERT_GT(StepsUntilWave(1), 0);
         },
         {},
         [&] {
             EXPECT_EQ(ui().currentWaveText->text, "1");
             EXPECT_EQ(ui().enemiesRemainingText->text,
                       std::to_string(director().Spawning().size()));
         }},
        {"wave 20: the fourth loot kind",
         19,
         0,
         true,
         [&] {
             // The mission starts one wave early with three kinds, so the fourth has to be
             // unlocked during play and not by the start-up code.
             ASSERT_EQ(LootManager::Instance->GetUnlockedLootAmount(), 3);
             ASSERT_FALSE(LootRowShown(3));
             ASSERT_GT(StepsUntilWave(20), 0);
         },
         {},
         [&] {
             EXPECT_EQ(ui().currentWaveText->text, "20");
             EXPECT_EQ(LootManager::Instance->GetUnlockedLootAmount(), 4);
             EXPECT_TRUE(LootRowShown(3));
             // Only one kind may open at wave 20; the row after it stays hidden.
             EXPECT_FALSE(LootRowShown(4));
         }},
        {"wave 120: the last loot kind",
         119,
         0,
         true,
         [&] {
             // Wave 119 has 3 + 119 / 20 = 8 kinds in whole numbers, one short of the full set,
             // and wave 120 brings the ninth.
             ASSERT_EQ(LootManager::Instance->GetUnlockedLootAmount(), kLootCount - 1);
             ASSERT_FALSE(LootRowShown(kLootCount - 1));
             ASSERT_GT(StepsUntilWave(120), 0);
         },
         {},
         [&] {
             EXPECT_EQ(ui().currentWaveText->text, "120");
             EXPECT_EQ(LootManager::Instance->GetUnlockedLootAmount(), kLootCount);
             EXPECT_TRUE(LootRowShown(kLootCount - 1));
         }},
        {"wave 140: no kind left to unlock",
         139,
         0,
         true,
         [&] {
             // Every kind is already open before wave 140, where the rule of one per 20 waves
             // would ask for a tenth.
             ASSERT_EQ(LootManager::Instance->GetUnlockedLootAmount(), kLootCount);
             ASSERT_GT(StepsUntilWave(140), 0);
         },
         {},
         [&] {
             EXPECT_EQ(ui().currentWaveText->text, "140");
             EXPECT_EQ(LootManager::Instance->GetUnlockedLootAmount(), kLootCount);
             // The mission goes on: the new wave's first enemy leaves on time.
             const size_t waiting = director().Spawning().size();
             // 200 steps are more than 3 s, while the first record of a wave falls due after 1.5 s
             // or less in the waves the director tests check.
             EXPECT_GT(StepsUntil([&] { return director().Spawning().size() < waiting; }, 200), 0);
         }},
        {"a shot",
         0,
         0,
         false,
         [&] {
             PlaceEnemy({0, 0, 2.5f});
             ASSERT_GT(StepsUntil([&] { return !Shots().empty(); }, 200), 0);
         },
         {"TowerShootSfx"},
         [&] {
             // The wait ends at the first step that shows a shot, so exactly one may exist and one
             // may be counted.
             EXPECT_EQ(Shots().size(), 1u);
             EXPECT_EQ(director().record.shotsFired, 1);
         }},
        {"a hit taken",
         0,
         0,
         false,
         [&] {
             fullText = ui().hitpointText->text;
             ASSERT_EQ(BarFill(), 1.0f);
             // A quarter of the full hit points brings the bar to about 0.75.
             Striker(MaxHitpoint() / 4);
             ASSERT_GT(StepsUntil([&] { return tower().Hitpoint < MaxHitpoint(); }, 200), 0);
         },
         {"DamageTakenSfx"},
         [&] {
             // Compared with the current hit points and not with a fixed 0.75, because a
             // regeneration tick may add a little. The limit of 0.8 below leaves room for that
             // too.
             EXPECT_NEAR(BarFill(), tower().Hitpoint / MaxHitpoint(), 1e-6);
             EXPECT_LT(BarFill(), 0.8f);
             EXPECT_NE(ui().hitpointText->text, fullText);
             EXPECT_EQ(ActiveNamed("HitEffect").size(), 1u);
         }},
        {"a regeneration tick",
         0,
         20,
         false,
         [&] {
             tower().Hitpoint = MaxHitpoint() / 2;  // nothing redraws the bar yet
             ASSERT_EQ(BarFill(), 1.0f);
             fullText = ui().hitpointText->text;
             // The tick is recognised by its time stamp and not by the hit points, which were
             // changed by hand just above.
             const double before = tower().LastRegenTime();
             ASSERT_GT(StepsUntil([&] { return tower().LastRegenTime() != before; }, 40), 0);
         },
         {},
         [&] {
             EXPECT_GT(tower().Hitpoint, MaxHitpoint() / 2);
             // The bar was still full before the tick, so only a redraw made by the regeneration
             // can bring it to this value.
             EXPECT_NEAR(BarFill(), tower().Hitpoint / MaxHitpoint(), 1e-6);
             EXPECT_NE(ui().hitpointText->text, fullText);
         }},
        {"a kill",
         0,
         0,
         false,
         [&] {
             // With 1e-3 hit points the first shot to land should kill, and the walk of 1e9 s
             // keeps the enemy where it was placed. Its position is stored now for the check after
             // its death.
             enemy = &PlaceEnemy({0, 0, 2.5f}, 1e9f, 1e-3f);
             enemyAt = enemy->transform().position();
             ASSERT_GT(StepsUntil([&] { return !enemy->isAlive; }, 400), 0);
         },
         {"EnemyDeathSfx"},
         [&] {
             // The impact shows where the enemy fell.
             const auto impacts = ActiveNamed(game_values::kImpactPrefab);
             ASSERT_EQ(impacts.size(), 1u);
             // The tower stands 2.5 away, so an impact shown at the tower instead of at the enemy
             // would fail.
             EXPECT_LT(glm::distance(impacts[0]->transform.position(), enemyAt), 1.5f);
             EXPECT_EQ(director().record.kills, 1);
         }},
        {"a defeat",
         0,
         0,
         false,
         [&] {
             // The option panel is opened first, so that the defeat has a panel to close before it
             // shows the recap.
             ASSERT_TRUE(driver.ClickButton("Options"));
             ASSERT_TRUE(director().optionMenu->activeSelf());
             Striker(MaxHitpoint() * 2);
             ASSERT_GT(StepsUntil([&] { return !director().isAlive(); }, 200), 0);
         },
         {"DamageTakenSfx", "TowerDeathSfx"},
         [&] {
             EXPECT_FALSE(director().optionMenu->activeSelf());
             EXPECT_TRUE(director().recapMenu->activeSelf());
             EXPECT_EQ(ui().hitpointText->text, "Firewall Destroyed! - Game Over");
             // Damage of twice the maximum takes the hit points below zero, yet the bar must stop
             // at 0 and not turn negative.
             EXPECT_EQ(BarFill(), 0.0f);
         }},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.event);
        // The stats are set before the mission loads, so that its start fills the hit points to
        // the level of this row.
        SetAllStats(c.statLevel);
        LoadMission(c.startWave);
        if (!c.director) StopDirector();
        // Cleared after loading, so sounds from the start-up cannot stand in for those of the
        // event.
        engine.audio().ClearPlays();
        // A failed ASSERT inside cause returns from that lambda only; the checks below and the
        // remaining rows still run.
        c.cause();
        for (const char* sound : c.sounds) EXPECT_GE(PlaysOf(sound), 1) << sound;
        c.follows();
        // Going to the menu between rows ends this mission, and the step carries out the change of
        // scene before the next load.
        engine.LoadScene("Menu");
        engine.Step();
    }
}

TEST_F(MissionEvents, HudStartsWithTheBalances) {
    Boot();
    // The balances are set before the mission loads, so the HUD has to read them as it starts,
    // with no payment to trigger a redraw.
    tower().Currencies[Index(Currency::Bitcoin)] = 1234;
    tower().Currencies[Index(Currency::Ethereum)] = 56;
    LoadMission(0);
    EXPECT_EQ(ui().currenciesText[0]->text, "1234");
    EXPECT_EQ(ui().currenciesText[1]->text, "56");
}

}  // namespace
