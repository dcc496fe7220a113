// A new player's one-time hints in the real scenes: which shows when, that a tap or Escape
// dismisses one and it never returns on the same data folder, that a played record sees
// none, that the mission goes on under a hint, that a hint never covers what it points at,
// and that Reset Save brings them back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "game/economy/stats_helper.h"
#include "game/mission/game_manager.h"
#include "game/scenes/game_hud.h"
#include "game/scenes/hint_values.h"
#include "game/ui/first_hints.h"
#include "game/ui/hub_manager.h"
#include "tests/game/menu_fixture.h"

namespace menutest {
namespace {

namespace v = hint_values;
using engine::Rect;

// These tests play the one-time hints in a headless engine. A GameRun boots the start-up scene on
// a data folder; a test then enters scenes, edits the tower's balances and stock until a hint is
// due, steps the engine, and reads the box that FirstHints shows. What was seen is kept in the
// preference store under FirstHints::STORE_KEY as "on" or "off" followed by hint ids, which is how
// a second run on the folder knows of the first. The game's objects are reached through global
// instances, so a test ends one GameRun before it starts the next.
std::string TextOf(Hint h) {
    return std::string(v::kTexts[size_t(h)]);
}

// The comparisons are strict, so rectangles that only touch are clear of each other: a box ending
// at x = 100 does not overlap a panel starting at 100.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// One run of the game on a data folder: its own engine, store and games service. A second
// run on the same folder is a restart.
class GameRun {
  public:
    // The games service is set before the scenes load, and the store and the hint switch are
    // registered before the first step, so no step runs without them. The database name must stay
    // the one the tests below use when they prepare a folder.
    explicit GameRun(const std::string& folder, bool hintsOn = true) {
        GamesService::SetInstance(&service_);
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kStartupScene);
        store = engine::PreferenceStore::Open(folder + "/preferences.db");
        engine.world().SetService<engine::PreferenceStore>(store.get());
        hintSwitch.show = hintsOn;
        engine.world().SetService<HintSwitch>(&hintSwitch);
        engine.AddStepHook([this] { service_.Pump(); });
        engine.RunSteps(6);  // the title screen, the local copy loaded
    }
    // The body runs before the members are destroyed, so the global pointer is cleared while
    // service_ still exists.
    ~GameRun() { GamesService::SetInstance(nullptr); }

  private:
    // Members are destroyed in reverse order. The engine holds plain pointers to the store and the
    // switch, and its step hook uses service_, so all three have to be declared before it.
    ScriptedGamesService service_;

  public:
    std::unique_ptr<engine::PreferenceStore> store;
    HintSwitch hintSwitch;
    engine::HeadlessPlatform platform;
    // Built from the platform, and used by the driver, so it must stay between the two.
    engine::Engine engine{platform, 7};
    engine::HeadlessDriver driver{engine, platform};

    engine::World& world() { return engine.world(); }
    TheTower& tower() { return *TheTower::Instance; }
    // The three steps let the scene change take place and the hints be judged before a test looks.
    void Enter(const char* scene) {
        engine.LoadScene(scene);
        engine.RunSteps(3);
    }
    // Null while there is no FirstHints, which Shown() allows for. BoxRect() does not, so call it
    // only when a hint is up.
    engine::GameObject* Box() const {
        return FirstHints::Instance ? FirstHints::Instance->panel : nullptr;
    }
    // The hint's text while one shows, else "".
    std::string Shown() const {
        engine::GameObject* box = Box();
        if (!box || !box->activeInHierarchy()) return "";
        return FirstHints::Instance->label->text;
    }
    Rect BoxRect() const { return Box()->GetComponent<engine::RectTransform>()->screenRect(); }
    // ASSERT_NE cannot be used in a function that returns a value. A missing object is recorded as
    // a failure here and the caller goes on with a default Rect.
    Rect RectOf(const char* name) {
        engine::GameObject* o = world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<engine::RectTransform>()->screenRect() : Rect{};
    }
    // One step with the key down and one with it up, so two calls in a row count as two presses.
    void Press(engine::Key key) {
        platform.KeyDown(key);
        engine.Step();
        platform.KeyUp(key);
        engine.Step();
    }
};

// The folder belongs to the fixture and so outlives every GameRun in a test body; that is what
// lets a second run find the first one's database.
class FirstHintsTest : public ::testing::Test {
  protected:
    TempFolder folder;
    void SetUp() override { engine::Log::SetQuiet(true); }
    void TearDown() override { engine::Log::SetQuiet(false); }
};

TEST_F(FirstHintsTest, TheFirstMissionShowsTheStartHintThenTheUpgradeHintWhileItPlaysOn) {
    GameRun run(folder.Path());
    ASSERT_TRUE(run.tower().saveLoaded());
    run.Enter("Game");
    EXPECT_EQ(run.Shown(), TextOf(Hint::MissionStart));

    // Nothing stops under the hint: waves come, the tower shoots and kills, time runs.
    const MissionRecord before = GameManager::Instance->record;
    // 600 steps are ten seconds at 60 steps a second. The hint must still be up afterwards, so
    // v::kSeconds has to stay above ten.
    run.engine.RunSteps(60 * 10);
    EXPECT_EQ(run.Shown(), TextOf(Hint::MissionStart));
    EXPECT_EQ(run.world().time().timeScale, 1.0f);
    EXPECT_GT(GameManager::Instance->record.shotsFired, before.shotsFired);
    EXPECT_FALSE(run.world().FindAllWithTag("Enemy").empty());

    // A tap dismisses it; the upgrade hint waits for the Bitcoin its cheapest row costs.
    for (auto& stock : run.tower().Loots) stock = 0;  // no loot hint before it
    ASSERT_TRUE(run.driver.Click(run.Box()));
    run.engine.Step();
    EXPECT_EQ(run.Shown(), "");
    auto& bitcoin = run.tower().Currencies[size_t(Index(Currency::Bitcoin))];
    // One Bitcoin short of the price at level 0. The reference points into the live tower, so the
    // game sees the change on its next step.
    bitcoin = StatsHelper::Instance->GetPrice(0) - 1;
    run.engine.RunSteps(5);
    EXPECT_EQ(run.Shown(), "");
    bitcoin += 1;
    run.engine.Step();
    // The balance now equals the price exactly, and that is enough.
    EXPECT_EQ(run.Shown(), TextOf(Hint::Upgrade));

    // It stands clear of the panel it names: the menu, the tabs, every buy button.
    const Rect box = run.BoxRect();
    EXPECT_FALSE(Overlap(box, run.RectOf("UpgradeMenu")));
    for (const char* tab : {"UpgradesTab", "LootTab", "AbilitiesTab", "OptionButton"})
        EXPECT_FALSE(Overlap(box, run.RectOf(tab))) << tab;
    for (int s = 0; s < kStatCount; ++s) {
        engine::GameObject* buy = scenes::FindStatBuyButton(run.world(), Stat(s));
        ASSERT_NE(buy, nullptr);
        EXPECT_FALSE(Overlap(box, buy->GetComponent<engine::RectTransform>()->screenRect()));
    }
    // The buy button it points at still takes the press.
    ASSERT_TRUE(run.driver.Click(scenes::FindStatBuyButton(run.world(), Stat::Attack)));
    EXPECT_EQ(run.tower().TowerStats[size_t(Index(Stat::Attack))], 1);
    // "upgrade" is already in the record here, before the tap below takes its box away.
    EXPECT_EQ(run.store->GetString(FirstHints::STORE_KEY), "on start upgrade");

    // The first loot drop names the Loot tab.
    ASSERT_TRUE(run.driver.Click(run.Box()));
    // A single item of one kind is enough, as all stock was set to zero above.
    run.tower().Loots[0] = 1;
    run.engine.Step();
    EXPECT_EQ(run.Shown(), TextOf(Hint::Loot));
    EXPECT_FALSE(Overlap(run.BoxRect(), run.RectOf("LootTab")));
}

TEST_F(FirstHintsTest, ADismissedHintNeverReturnsAfterARestartAndEscapeDismissesFirst) {
    {
        GameRun first(folder.Path());
        first.Enter("Game");
        ASSERT_EQ(first.Shown(), TextOf(Hint::MissionStart));
        // Escape takes the hint away without opening the leave panel; the next one opens it.
        first.Press(engine::Key::Escape);
        EXPECT_EQ(first.Shown(), "");
        EXPECT_FALSE(first.world().Find("OptionMenu"));
        first.Press(engine::Key::Escape);
        EXPECT_TRUE(first.world().Find("OptionMenu"));
        // The run ends with its block, so its store is closed before the second run opens the same
        // file.
        first.engine.Quit();
    }
    GameRun second(folder.Path());
    second.Enter("Game");
    // Five seconds, to give a hint that wrongly returns time to appear.
    second.engine.RunSteps(300);
    EXPECT_EQ(second.Shown(), "");
    EXPECT_EQ(second.store->GetString(FirstHints::STORE_KEY), "on start");
}

TEST_F(FirstHintsTest, TheKeyboardFocusReachesTheHintAndEnterDismissesIt) {
    GameRun run(folder.Path());
    run.Enter("Game");
    ASSERT_EQ(run.Shown(), TextOf(Hint::MissionStart));
    // At most 60 presses: if the focus never reaches the box, the loop still ends and the
    // assertion after it fails.
    int tabs = 0;
    while (run.engine.ui().focused() != run.Box() && tabs++ < 60) run.Press(engine::Key::Tab);
    ASSERT_EQ(run.engine.ui().focused(), run.Box());
    run.Press(engine::Key::Enter);
    EXPECT_EQ(run.Shown(), "");
}

TEST_F(FirstHintsTest, AHintGoesByItselfAndTheNextDueTakesItsPlace) {
    GameRun run(folder.Path());
    run.Enter("Game");
    // The upgrade hint is due from here on, but it has to wait until the start hint's box is free.
    run.tower().Currencies[size_t(Index(Currency::Bitcoin))] = 1000000;
    // Stops ten steps before the time is up; the 20 steps below end about ten past it. The margin
    // absorbs the few steps Enter() has already run.
    run.engine.RunSteps(int(v::kSeconds * 60) - 10);
    EXPECT_EQ(run.Shown(), TextOf(Hint::MissionStart));
    run.engine.RunSteps(20);
    EXPECT_EQ(run.Shown(), TextOf(Hint::Upgrade));
}

TEST_F(FirstHintsTest, APlayedRecordSeesNoHintAnywhere) {
    {
        // The record is written before the game starts, and the block closes this store before
        // GameRun opens the file.
        auto store = engine::PreferenceStore::Open(folder.Path("preferences.db"));
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetString("SaveString", SaveWithBitcoin(0, 2)));
    }
    GameRun run(folder.Path());
    // Proves that the save was read; otherwise the missing hints would say nothing about a played
    // record.
    ASSERT_EQ(run.tower().TowerStats[size_t(Index(Stat::Firewall))], 2);
    run.Enter("Hub");
    EXPECT_EQ(run.Shown(), "");
    run.Enter("Game");
    // Enough for the upgrade hint, had this been a new player.
    run.tower().Currencies[size_t(Index(Currency::Bitcoin))] = 1000000;
    run.engine.RunSteps(120);
    EXPECT_EQ(run.Shown(), "");
    EXPECT_EQ(run.store->GetString(FirstHints::STORE_KEY), "off");
}

TEST_F(FirstHintsTest, APlayedRecordFromElsewhereEndsTheHintsOfAMachineThatNeverPlayedIt) {
    {
        GameRun first(folder.Path());
        first.Enter("Hub");
        ASSERT_EQ(first.Shown(), TextOf(Hint::HubFirst));
        first.engine.Quit();
    }
    {
        auto store = engine::PreferenceStore::Open(folder.Path("preferences.db"));
        SaveRecord played;
        played.stamp = 2;
        // A completed wave marks the record as played even though its tower levels are left at
        // their defaults.
        played.highestWaveCompleted = 12;
        ASSERT_TRUE(store->SetString("SaveString", FormatSaveString(played)));
    }
    GameRun second(folder.Path());
    second.Enter("Hub");
    EXPECT_EQ(second.Shown(), "");
    second.Enter("Game");
    EXPECT_EQ(second.Shown(), "");
    // The first run had treated this folder as a new player's; the played record overrules that.
    EXPECT_EQ(second.store->GetString(FirstHints::STORE_KEY), "off");
}

TEST_F(FirstHintsTest, SimulatorAndScreenshotRunsShowNone) {
    GameRun run(folder.Path(), false);
    run.Enter("Game");
    run.engine.RunSteps(60);
    EXPECT_EQ(run.Shown(), "");
    // With no key stored, a later ordinary run on this folder can still decide whether the player
    // is new.
    EXPECT_FALSE(run.store->HasKey(FirstHints::STORE_KEY));  // nothing decided for the player
}

TEST_F(FirstHintsTest, TheHubPointsAtMissionControlThenAtUpgradesResearchAndAbilities) {
    GameRun run(folder.Path());
    run.Enter("Hub");
    EXPECT_EQ(run.Shown(), TextOf(Hint::HubFirst));
    run.Enter("Game");
    ASSERT_EQ(run.Shown(), TextOf(Hint::MissionStart));
    // The first hub hint was never tapped away. Coming back from a mission shows the return hint,
    // not that one again.
    run.Enter("Hub");
    EXPECT_EQ(run.Shown(), TextOf(Hint::HubReturn));

    // Clear of the stations it names and of the hub's own controls.
    HubManager& hub = *HubManager::Instance;
    const Rect box = run.BoxRect();
    for (const char* station : {"MissionTerminal", "TowerConsole", "LootVault", "ResearchLab"}) {
        // Stations are objects in the world, so the screen point where each is drawn is tested;
        // the controls below have rectangles to compare.
        const engine::Vec2 at = hub.ScreenPointOf(*run.world().Find(station));
        EXPECT_FALSE(box.Contains(at)) << station;
    }
    for (const char* control : {"OptionButton", "LikeButton", "RateButton", "Currencies"})
        EXPECT_FALSE(Overlap(box, run.RectOf(control))) << control;
    // A tap on the station behind the hint's row still opens it.
    run.driver.Hold(hub.ScreenPointOf(*run.world().Find("TowerConsole")), 1);
    // Gives the station's menu time to open, so that its rectangle can be compared with the
    // hint's, which is still up.
    run.engine.RunSteps(150);
    ASSERT_NE(hub.currentObject(), nullptr);
    EXPECT_FALSE(Overlap(run.BoxRect(), run.RectOf("TowerMenu")));
    EXPECT_FALSE(Overlap(run.BoxRect(), run.RectOf("BackButton")));
    ASSERT_TRUE(run.driver.ClickButton("Back"));
    run.engine.RunSteps(150);

    // Research and boosts, once each is within reach.
    ASSERT_TRUE(run.driver.Click(run.Box()));
    run.engine.RunSteps(3);
    EXPECT_EQ(run.Shown(), "");
    // Balances and stock now satisfy the three remaining hub hints at once, so the order in which
    // they appear is their priority: vault, research, abilities.
    run.tower().Currencies[size_t(Index(Currency::Bitcoin))] = 100000000;
    run.tower().Currencies[size_t(Index(Currency::Ethereum))] = 100000000;
    for (auto& stock : run.tower().Loots) stock = 100000;
    run.engine.Step();
    EXPECT_EQ(run.Shown(), TextOf(Hint::Vault));
    ASSERT_TRUE(run.driver.Click(run.Box()));
    run.engine.Step();
    EXPECT_EQ(run.Shown(), TextOf(Hint::Research));
    ASSERT_TRUE(run.driver.Click(run.Box()));
    run.engine.Step();
    EXPECT_EQ(run.Shown(), TextOf(Hint::Abilities));
    ASSERT_TRUE(run.driver.Click(run.Box()));
    run.engine.RunSteps(30);
    EXPECT_EQ(run.Shown(), "");
    // The ids come in a fixed order, not in the order shown: "start" precedes "hub" although the
    // hub hint came first. "upgrade" and "loot" are absent because the mission was left before
    // either showed.
    EXPECT_EQ(run.store->GetString(FirstHints::STORE_KEY),
              "on start hub return vault research abilities");
}

TEST_F(FirstHintsTest, ANewHintWaitsWhileTheOptionsDialogIsUp) {
    GameRun run(folder.Path());
    run.Enter("Hub");
    ASSERT_TRUE(run.driver.Click(run.Box()));
    run.Enter("Game");
    run.Enter("Hub");
    ASSERT_EQ(run.Shown(), TextOf(Hint::HubReturn));
    ASSERT_TRUE(run.driver.Click(run.Box()));
    ASSERT_TRUE(run.driver.ClickButton("Options"));
    // Makes the vault hint due while the dialog is open.
    run.tower().Loots[0] = 5;
    run.engine.RunSteps(10);
    EXPECT_EQ(run.Shown(), "");
    ASSERT_TRUE(run.driver.ClickButton("Cancel"));
    run.engine.Step();
    // The hint was only held back: one step after the dialog closes it shows.
    EXPECT_EQ(run.Shown(), TextOf(Hint::Vault));
}

// Uses MenuFixture instead of GameRun because the test works through the title screen's own menu.
class ResetHints : public MenuFixture {};

TEST_F(ResetHints, ResetSaveOnTheTitleScreenShowsTheHintsAgain) {
    OpenLoaded();
    HintRecord seen;
    seen.newcomer = true;
    // With every hint marked as seen, none could show in the mission below unless the reset had
    // cleared the record.
    seen.seen.set();
    ASSERT_TRUE(store->SetString(FirstHints::STORE_KEY, seen.Format()));
    ShowMenu();
    ASSERT_TRUE(driver.ClickButton("Reset Save"));
    ASSERT_TRUE(driver.ClickButton("Reset"));
    engine.RunSteps(5);
    // A new player's record again, with no ids after it.
    EXPECT_EQ(store->GetString(FirstHints::STORE_KEY), "on");
    engine.LoadScene("Game");
    engine.RunSteps(3);
    ASSERT_NE(FirstHints::Instance, nullptr);
    ASSERT_TRUE(FirstHints::Instance->shown().has_value());
    EXPECT_EQ(*FirstHints::Instance->shown(), Hint::MissionStart);
}

TEST(HintRecord, ReadsWhatItWritesAndRefusesWhatItDidNot) {
    struct Case {
        const char* text;
        bool valid;
        bool newcomer;
        size_t seen;
    };
    // The first word must be "on" or "off"; without it the whole text is refused. Repeated spaces
    // do no harm, and an unknown id is not counted: "on  start later-hint" gives 1.
    for (const Case& c : {Case{"on", true, true, 0}, Case{"off", true, false, 0},
                          Case{"on start upgrade", true, true, 2},
                          Case{"on  start later-hint", true, true, 1},  // unknown ids ignored
                          Case{"", false, false, 0}, Case{"yes start", false, false, 0},
                          Case{"start on", false, false, 0}}) {
        const auto r = HintRecord::Parse(c.text);
        ASSERT_EQ(r.has_value(), c.valid) << c.text;
        // A refused text has no record to compare, and its refusal was checked just above.
        if (!r) continue;
        EXPECT_EQ(r->newcomer, c.newcomer) << c.text;
        EXPECT_EQ(r->seen.count(), c.seen) << c.text;
    }
    HintRecord all;
    all.newcomer = true;
    all.seen.set();
    // With every bit set, an id that Format() writes but Parse() does not know would be missing
    // from the result.
    EXPECT_EQ(HintRecord::Parse(all.Format())->seen, all.seen);
}

TEST_F(FirstHintsTest, AStoredValueThatIsNoRecordShowsNothingAndIsLeftAsItIs) {
    {
        auto store = engine::PreferenceStore::Open(folder.Path("preferences.db"));
        ASSERT_TRUE(store->SetString(FirstHints::STORE_KEY, "garbage\n[warn] forged"));
    }
    // Cleared before the run starts, because the stored value is read and reported during it.
    engine::Log::ClearRecent();
    GameRun run(folder.Path());
    run.Enter("Game");
    EXPECT_EQ(run.Shown(), "");
    // Unlike a missing key, an unreadable value is not replaced by "on" or "off".
    EXPECT_EQ(run.store->GetString(FirstHints::STORE_KEY), "garbage\n[warn] forged");
    // The stored text reaches the log escaped: it cannot forge a line.
    EXPECT_TRUE(engine::Log::Contains("'garbage\\x0a[warn] forged' is not a record of hints"));
}

}  // namespace
}  // namespace menutest
