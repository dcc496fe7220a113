// The hub's research rows: layout and label slots, the three states, paying and refusing,
// the once-a-second refresh, rows that never show stale values, and odd records from a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/ui/ui.h"
#include "game/economy/research_container.h"
#include "game/economy/research_manager.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/vorn_time.h"
#include "game/scenes/game_hud.h"
#include "game/scenes/research_rows.h"
#include "game/scenes/scene_frame.h"
#include "game/scenes/widgets.h"
#include "game/services/settings.h"
#include "game/ui/game_ui.h"
#include "tests/game/game_fixture.h"
#include "tests/game/recording_games_service.h"

namespace {

using engine::GameObject;

// The colour of a running row's time label. It is compared exactly, so a slightly different grey
// counts as another colour.
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
// Child positions inside a row's costs panel. They are not currency indices: Ethereum is item 2
// here but entry 1 in the tower's Currencies.
constexpr int kBitcoinItem = 0, kLootItem = 1, kEthereumItem = 2;

// Drives real rows through the record they read. A test sets balances, start times and play time
// on the tower, lets the rows draw, then reads labels, panels and sounds back through the
// accessors below. Load has to come before Row or Press, since it boots the game and builds the
// scene that holds the rows.
class ResearchRows : public gametest::GameFixture {
  protected:
    // Registered by address in Load, so the registration has to be dropped in TearDown while this
    // member still exists.
    gametest::RecordingGamesService service;
    // Filled in by the ResearchWithHud builder only; tests that load the other scene must not read
    // it.
    scenes::GameHud hud;

    void SetUp() override {
        GameFixture::SetUp();
        // The rows in a rect of their own, as the hub's research menu gives them one.
        engine.RegisterScene("ResearchOnly", [](engine::Engine& e) {
            scenes::SceneFrame frame = scenes::BuildSceneFrame(e.world(), {0, 6, -12}, {0, 1, 0});
            // The tests find the parent by this name. Seven rows in 840 units of height leave
            // about 120 for each.
            GameObject& parent = scenes::MakeRect(e.world(), *frame.uiRoot, "ResearchRows",
                                                  scenes::At({0.5f, 0.5f}, {1400, 840}));
            scenes::BuildResearchRows(e.world(), parent);
        });
        // The same rows beside a mission HUD, which a start must redraw.
        engine.RegisterScene("ResearchWithHud", [this](engine::Engine& e) {
            // This builder writes the fixture's hud member, hence the captured this; the plain
            // scene's builder needs no capture.
            scenes::SceneFrame frame = scenes::BuildSceneFrame(e.world(), {0, 6, -12}, {0, 1, 0});
            scenes::AddGameCamera(*frame.camera);
            hud = scenes::BuildGameHud(e.world(), *frame.uiRoot);
            GameObject& parent = scenes::MakeRect(e.world(), *frame.uiRoot, "ResearchRows",
                                                  scenes::At({0.3f, 0.5f}, {1000, 700}));
            scenes::BuildResearchRows(e.world(), parent);
        });
    }
    void TearDown() override {
        // Clears the global pointer to the service member before the base class takes the game
        // down.
        GamesService::SetInstance(nullptr);
        GameFixture::TearDown();
    }

    // Boots, sets the record as `prepare` says, loads the rows and runs their start.
    template <class F>
    void Load(F prepare, float timeScale = 0, const char* scene = "ResearchOnly") {
        // The order matters. Boot comes first because prepare writes to the tower; the time scale
        // is set before prepare because SetPlayTime reads the clock; and prepare comes before the
        // scene load so that the rows start from the finished record. The default scale of 0 keeps
        // the play time at exactly the value a test sets.
        Boot();
        GamesService::SetInstance(&service);
        VornTime::SetTimeScale(timeScale);
        prepare();
        engine.LoadScene(scene);
        engine.Step();
        engine.Step();
        // Drops the sounds of booting and loading, so that SellPlays counts from zero.
        engine.audio().ClearPlays();
    }
    void Load() {
        Load([] {});
    }

    // Moving LastSave to the present clock leaves no time since the save to be added, so the total
    // is t at this moment. With a running clock it grows from there.
    void SetPlayTime(float t) {
        tower().LastSave = VornTime::Time();
        tower().PlayTimeSinceSave = t;
    }
    // These accessors return references into the tower's record, so tests assign through them as
    // well as read. The rows are not told of the change; they have to notice it themselves.
    int32_t& Bitcoin() { return tower().Currencies[0]; }
    int32_t& Ethereum() { return tower().Currencies[1]; }
    int32_t& Stock(Loot l) { return tower().Loots[size_t(Index(l))]; }
    // The play time at which the research began, with 0 meaning not started.
    float& Started(Research r) { return tower().ResearchTime[size_t(Index(r))]; }
    ResearchInfo Info(Research r) { return ResearchManager::Instance->GetResearchInfo(r); }
    // Exactly what a research costs, and nothing more.
    void HoldExactly(const ResearchInfo& info) {
        Bitcoin() = info.bitcoinCost;
        Ethereum() = info.ethereumCost;
        // Only the loot kind this research asks for is set; stocks of the other kinds stay as they
        // were. Balances are overwritten, not added to.
        Stock(info.loot) = info.lootCost;
    }

    // Rows are looked up by object name, such as ResearchRow_Logged, which ties the tests to the
    // names in kResearchNames.
    ResearchContainer& Row(Research r) {
        GameObject* row = world().Find("ResearchRow_" + std::string(kResearchNames[size_t(r)]));
        EXPECT_NE(row, nullptr);
        return *row->GetComponent<ResearchContainer>();
    }
    static GameObject& StartButton(ResearchContainer& row) {
        return *row.gameObject().FindChild("StartButton");
    }
    // The button container's child 0 is the costs panel and child 1 the panel of a started run.
    // The index i picks an item of the first panel, one of the k...Item constants.
    static GameObject& CostItem(ResearchContainer& row, int i) {
        return *row.buttonContainer->GetChild(0)->GetChild(i);
    }
    static const engine::Text& CostText(ResearchContainer& row, int i) {
        // The true argument is needed because the item may be hidden: Pwned costs no Ethereum, so
        // that item is inactive, yet its label is still read.
        return *CostItem(row, i).GetComponentInChildren<engine::Text>(true);
    }
    static bool CostsShown(ResearchContainer& row) {
        // activeSelf gives the panel's own switch, so the answer does not depend on whether a
        // parent menu is hidden.
        return row.buttonContainer->GetChild(0)->activeSelf();
    }
    static bool StartedPanelShown(ResearchContainer& row) {
        return row.buttonContainer->GetChild(1)->activeSelf();
    }
    static float Bar(ResearchContainer& row) {
        // The bar shows progress by its horizontal scale, from 0 for nothing to 1 for complete.
        return row.progressBar->gameObject().transform.localScale.x;
    }
    static bool Interactable(ResearchContainer& row) {
        return StartButton(row).GetComponent<engine::Button>()->interactable;
    }
    // Slots used here: 0 title, 1 time, 2 effect, 4 time caption, 5 percentage, 6 state label on
    // the start button.
    const std::string& Text(ResearchContainer& row, int slot) {
        return row.texts[size_t(slot)]->text;
    }
    int SellPlays() {
        const auto& plays = engine.audio().plays();
        return int(std::count_if(plays.begin(), plays.end(), [](const engine::PlayRecord& p) {
            return p.source == "SellSfx";
        }));
    }
    // True means the click was delivered, not that a research started: it is also true for a
    // button that is no longer interactable.
    bool Press(ResearchContainer& row) { return driver.Click(&StartButton(row)); }
    // Counts every report of the achievement and not just its presence, so a repeated report shows
    // up as 2.
    int ResearchAchievements() const {
        return int(std::count(service.achievements.begin(), service.achievements.end(),
                              Settings().achievementResearchCompleted));
    }
};

bool SameColor(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(ResearchRows, SevenRowsStackedInTheParentWithTheSlotsTheRowsRead) {
    Load();
    const engine::Rect area =
        world().Find("ResearchRows")->GetComponent<engine::RectTransform>()->screenRect();
    // Starts below any on-screen position so that the first row passes; after that each row must
    // begin lower than the one before it.
    float lastTop = -1;
    for (int r = 0; r < kResearchCount; ++r) {
        SCOPED_TRACE(kResearchNames[size_t(r)]);
        ResearchContainer& row = Row(Research(r));
        EXPECT_EQ(row.research, Research(r));
        const engine::Rect rect = row.GetComponent<engine::RectTransform>()->screenRect();
        EXPECT_FLOAT_EQ(rect.width, area.width);
        // The tolerance leaves room for gaps between rows: an even share is about 14.3% of the
        // parent's height, and 2% either way is accepted.
        EXPECT_NEAR(rect.height, area.height / kResearchCount, area.height * 0.02f);
        EXPECT_GE(rect.y, area.y - 0.5f);
        EXPECT_LE(rect.yMax(), area.yMax() + 0.5f);
        EXPECT_GT(rect.y, lastTop);  // in enumeration order from the top
        lastTop = rect.y;

        // An assertion, because the checks that follow index the slots up to 6.
        ASSERT_GE(row.texts.size(), 7u);
        EXPECT_EQ(row.texts[1]->gameObject().name, "Time");
        EXPECT_EQ(row.texts[4]->gameObject().name, "TimeCaption");
        EXPECT_EQ(row.texts[5]->gameObject().name, "Percentage");
        // The state label is the start button's caption, and that button is the row's first.
        EXPECT_EQ(row.texts[6]->gameObject().parent(), &StartButton(row));
        // GetComponentInChildren returns the first match, so a button placed ahead of the start
        // button in the row would be found in its place.
        EXPECT_EQ(row.gameObject().GetComponentInChildren<engine::Button>(),
                  StartButton(row).GetComponent<engine::Button>());
        EXPECT_FALSE(Text(row, 0).empty());  // a readable title
        ASSERT_EQ(row.buttonContainer->childCount(), 2);
        ASSERT_EQ(row.buttonContainer->GetChild(0)->childCount(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_NE(&CostText(row, i), nullptr);
    }
    EXPECT_EQ(Text(Row(Research::BruteForce), 0), "Brute Force");
}

TEST_F(ResearchRows, EachRowSaysWhatItsResearchDoes) {
    Load();
    const std::pair<Research, const char*> effects[] = {
        {Research::Pwned, "Loot value +20%"},        {Research::Snoop, "Loot value +15%"},
        {Research::Logged, "Loot value +12%"},       {Research::Harvest, "Loot value +10%"},
        {Research::BruteForce, "Loot value +5%"},    {Research::ShotUpgrade, "Upgraded shots"},
        {Research::ShockWave, "Shock wave ability"},
    };
    // All seven kinds are in the table, so a swapped or missing effect text fails for the row
    // concerned.
    for (const auto& [research, text] : effects) EXPECT_EQ(Text(Row(research), 2), text);
}

TEST_F(ResearchRows, BeforeItsStartARowShowsTheCostsAndTheDuration) {
    Load();
    for (int r = 0; r < kResearchCount; ++r) {
        SCOPED_TRACE(kResearchNames[size_t(r)]);
        ResearchContainer& row = Row(Research(r));
        const ResearchInfo info = Info(Research(r));
        EXPECT_TRUE(CostsShown(row));
        EXPECT_FALSE(StartedPanelShown(row));
        EXPECT_TRUE(Interactable(row));
        EXPECT_EQ(CostText(row, kBitcoinItem).text, "x" + std::to_string(info.bitcoinCost));
        EXPECT_EQ(CostText(row, kLootItem).text, "x" + std::to_string(info.lootCost));
        EXPECT_EQ(CostText(row, kEthereumItem).text, "x" + std::to_string(info.ethereumCost));
        // A cost of zero hides its item, while the label behind it still reads "x0" as checked
        // above.
        EXPECT_EQ(CostItem(row, kBitcoinItem).activeSelf(), info.bitcoinCost != 0);
        EXPECT_EQ(CostItem(row, kLootItem).activeSelf(), info.lootCost != 0);
        EXPECT_EQ(CostItem(row, kEthereumItem).activeSelf(), info.ethereumCost != 0);
        EXPECT_EQ(Text(row, 6), "Start");
        // The false flag gives the short form without seconds, such as 1h00m for 3600; a running
        // row uses the form with seconds.
        EXPECT_EQ(Text(row, 1), StatsHelper::GetTimeStringFromFloat(info.researchTime, false));
        EXPECT_EQ(Text(row, 5), "0%");
        EXPECT_EQ(Bar(row), 0);
    }
    // A row whose entry asks for no loot and no Bitcoin hides those items.
    ResearchContainer& row = Row(Research::Pwned);
    // Changes the row's own entry and redraws by hand, since the checks need a mix of zero and
    // non-zero costs: only Ethereum is left, at 4.
    row.info.lootCost = 0;
    row.info.bitcoinCost = 0;
    row.info.ethereumCost = 4;
    row.UpdateContainer();
    EXPECT_FALSE(CostItem(row, kLootItem).activeSelf());
    EXPECT_FALSE(CostItem(row, kBitcoinItem).activeSelf());
    EXPECT_TRUE(CostItem(row, kEthereumItem).activeSelf());
    EXPECT_EQ(CostText(row, kEthereumItem).text, "x4");
}

TEST_F(ResearchRows, ARunShowsItsShareAndTheTimeLeftThenCompletesJustAfterItsDuration) {
    // The figures below rest on this duration. Begun at 100 and seen at 1000, the run has 900 of
    // 3600 seconds behind it, which is 25%, and 2700 left, which is 45 minutes.
    ASSERT_EQ(Info(Research::Harvest).researchTime, 3600);
    Load(
        [&] {
            Started(Research::Harvest) = 100;
            SetPlayTime(1000);
        },
        1);
    ResearchContainer& row = Row(Research::Harvest);
    EXPECT_EQ(Text(row, 5), "25%");
    EXPECT_EQ(Text(row, 1), "0h45m00s");
    EXPECT_TRUE(SameColor(row.texts[1]->color, kGrey));
    // The clock runs in this test, so the share is not exactly a quarter. Two steps of a sixtieth
    // of a second move it by about 0.00001, well inside the tolerance.
    EXPECT_NEAR(Bar(row), 0.25f, 1e-4f);
    EXPECT_EQ(Text(row, 6), "In Progress..");
    EXPECT_EQ(Text(row, 4), "Time left");
    EXPECT_FALSE(Interactable(row));
    EXPECT_FALSE(CostsShown(row));
    EXPECT_TRUE(StartedPanelShown(row));
    EXPECT_TRUE(row.isResearchActive);

    // At 3700 the duration has elapsed exactly: not yet complete.
    SetPlayTime(3700);
    // 3700 less 100 is exactly 3600, so this pins the comparison as strict: elapsed time must
    // exceed the duration. The row and the manager have to agree on that.
    row.UpdateContainer();
    EXPECT_EQ(Text(row, 6), "In Progress..");
    EXPECT_EQ(Text(row, 1), "0h00m00s");
    EXPECT_FALSE(ResearchManager::Instance->IsResearchUnlocked(Research::Harvest));
    EXPECT_EQ(ResearchAchievements(), 0);

    engine.Step();  // one step later: complete, noticed in that step
    // The row was redrawn just before this step, so completion cannot be waiting for the
    // one-second refresh.
    EXPECT_EQ(Text(row, 4), "Completed");
    EXPECT_EQ(Text(row, 5), "100%\nResearched");
    EXPECT_EQ(Text(row, 1), "1h00m");
    EXPECT_FALSE(SameColor(row.texts[1]->color, kGrey));
    EXPECT_EQ(Text(row, 6), "Done");
    EXPECT_EQ(Bar(row), 1);
    EXPECT_FALSE(Interactable(row));
    EXPECT_FALSE(row.isResearchActive);
    EXPECT_TRUE(ResearchManager::Instance->IsResearchUnlocked(Research::Harvest));
    // More than three seconds of further steps, enough to expose a row that reports its completion
    // again on a later refresh.
    engine.RunSteps(200);
    EXPECT_EQ(ResearchAchievements(), 1);  // reported once, when the row saw it complete
}

TEST_F(ResearchRows, AResearchCompleteBeforeTheRowStartedEarnsNoAchievement) {
    // Started at 1 and seen at 10000, the run is over before the row first looks. The achievement
    // belongs to a row that watched its run end, and isResearchActive was not set here.
    Load([&] {
        Started(Research::Pwned) = 1;
        SetPlayTime(10000);
    });
    ResearchContainer& row = Row(Research::Pwned);
    EXPECT_EQ(Text(row, 4), "Completed");
    EXPECT_FALSE(row.isResearchActive);
    engine.RunSteps(10);
    EXPECT_EQ(ResearchAchievements(), 0);
}

TEST_F(ResearchRows, ARunningRowRedrawsOncePerSecondOfGameClock) {
    Load(
        [&] {
            Started(Research::ShockWave) = 50;
            SetPlayTime(100);
        },
        1);
    ResearchContainer& row = Row(Research::ShockWave);
    const std::string first = Text(row, 1);
    // The timing is measured from the row's own last draw, because the steps taken inside Load may
    // have followed it.
    const double drawnAt = row.lastRefresh;
    // Exactly one second after the last redraw is not yet past the refresh rate; the next
    // step is.
    const long stepsSinceDraw = std::lround((VornTime::Time() - drawnAt) * 60);
    engine.RunSteps(int(60 - stepsSinceDraw));
    // Summed sixtieths are not exact in binary, hence the small tolerance.
    ASSERT_NEAR(VornTime::Time() - drawnAt, 1.0, 1e-6);
    EXPECT_EQ(Text(row, 1), first);
    EXPECT_EQ(row.lastRefresh, drawnAt);
    engine.Step();
    EXPECT_NE(Text(row, 1), first);
    EXPECT_EQ(row.lastRefresh, VornTime::Time());

    // With the game clock standing, nothing is due.
    VornTime::SetTimeScale(0);
    const std::string paused = Text(row, 1);
    const double pausedAt = row.lastRefresh;
    // Five seconds' worth of steps, but the refresh is measured on the game clock, which stands
    // still at scale 0.
    engine.RunSteps(300);
    EXPECT_EQ(Text(row, 1), paused);
    EXPECT_EQ(row.lastRefresh, pausedAt);

    // A row that shows no run never redraws on the timer.
    VornTime::SetTimeScale(1);
    ResearchContainer& idle = Row(Research::Pwned);
    const double idleAt = idle.lastRefresh;
    engine.RunSteps(200);
    EXPECT_EQ(idle.lastRefresh, idleAt);
}

// The extras double as the expected balances after the purchase: whatever was held beyond the cost
// must be what remains.
struct PaidCase {
    const char* name;
    Research research;
    int32_t extraBitcoin, extraEthereum, extraLoot;  // held beyond the cost
};

// The cases run one after another in a single loaded scene. Each uses a different research because
// one that has been started stays started.
TEST_F(ResearchRows, StartingChargesEveryCostAndShowsTheRunAtOnce) {
    const PaidCase cases[] = {
        {"exactly enough", Research::Logged, 0, 0, 0},
        {"plenty", Research::ShotUpgrade, 12345, 7, 3},
        // Costing no Ethereum, it starts with none held.
        {"no Ethereum needed", Research::Pwned, 1, 0, 0},
    };
    Load([] {}, 0);
    // With the clock stopped, each start is stamped with this same value. A float holds 4321.5
    // exactly, so plain equality works.
    SetPlayTime(4321.5f);
    for (const PaidCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ResearchInfo info = Info(c.research);
        HoldExactly(info);
        Bitcoin() += c.extraBitcoin;
        Ethereum() += c.extraEthereum;
        Stock(info.loot) += c.extraLoot;
        if (c.research == Research::Pwned) {
            // Confirms the premise of this case: after HoldExactly and an extra of 0, an empty
            // balance means that Pwned asks for no Ethereum.
            ASSERT_EQ(Ethereum(), 0);
        }
        // Cleared for each case, so that the single sale sound expected below belongs to this
        // press.
        engine.audio().ClearPlays();
        ResearchContainer& row = Row(c.research);
        ASSERT_TRUE(Press(row));

        EXPECT_EQ(Bitcoin(), c.extraBitcoin);
        EXPECT_EQ(Ethereum(), c.extraEthereum);
        EXPECT_EQ(Stock(info.loot), c.extraLoot);
        EXPECT_EQ(Started(c.research), 4321.5f);
        EXPECT_EQ(SellPlays(), 1);
        EXPECT_FALSE(PopUpManager::Instance->shown());
        EXPECT_FALSE(Interactable(row));
        EXPECT_FALSE(CostsShown(row));
        EXPECT_TRUE(StartedPanelShown(row));
        EXPECT_EQ(Text(row, 6), "In Progress..");
        EXPECT_EQ(Text(row, 5), "0%");

        // The button no longer takes presses: nothing is charged twice.
        HoldExactly(info);
        ASSERT_TRUE(Press(row));
        EXPECT_EQ(Bitcoin(), info.bitcoinCost);
        EXPECT_EQ(Started(c.research), 4321.5f);
        // Nor through a direct call, which would otherwise restart the run.
        row.StartResearch();
        EXPECT_EQ(Bitcoin(), info.bitcoinCost);
        EXPECT_EQ(Started(c.research), 4321.5f);
    }
}

TEST_F(ResearchRows, AStartAtPlayTimeZeroStillCountsAsStarted) {
    Load([&] {
        SetPlayTime(0);
        HoldExactly(Info(Research::Pwned));
    });
    ASSERT_EQ(tower().TotalPlaytime(), 0);
    ResearchContainer& row = Row(Research::Pwned);
    ASSERT_TRUE(Press(row));
    // Since 0 is the mark for not started, storing the plain play time would lose the run after it
    // was paid for. A small positive value has to be recorded instead.
    EXPECT_GT(Started(Research::Pwned), 0);
    EXPECT_EQ(Bitcoin(), 0);
    engine.RunSteps(3);
    EXPECT_EQ(Text(row, 6), "In Progress..");
}

// Each shortage is taken off an exact balance, so 1 is the smallest amount that must cause a
// refusal.
struct RefusedCase {
    const char* name;
    int32_t bitcoinShort, ethereumShort, lootShort;  // how much less than the cost is held
    bool currencyPopUp;                              // else the loot pop-up
};

TEST_F(ResearchRows, ShortOfAnyCostShowsItsPopUpAndChargesNothing) {
    const RefusedCase cases[] = {
        {"one Bitcoin short", 1, 0, 0, true},
        {"one Ethereum short", 0, 1, 0, true},
        {"currency is tested before loot", 1, 0, 1, true},
        {"one unit of loot short", 0, 0, 1, false},
    };
    Load();
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ResearchInfo info = Info(Research::Harvest);
        HoldExactly(info);
        Bitcoin() -= c.bitcoinShort;
        Ethereum() -= c.ethereumShort;
        Stock(info.loot) -= c.lootShort;
        // Taken after the shortages are applied and before the press, so any partial charge made
        // ahead of the refusal would show as a difference.
        const int32_t bitcoin = Bitcoin(), ethereum = Ethereum(), stock = Stock(info.loot);
        ResearchContainer& row = Row(Research::Harvest);
        ASSERT_TRUE(Press(row));

        ASSERT_TRUE(PopUpManager::Instance->shown());
        // With both Bitcoin and loot short, the currency message must win; the loot message
        // appears only when the currencies suffice.
        if (c.currencyPopUp) {
            EXPECT_EQ(PopUpManager::Instance->titleText->text, "Not enough Ethereum or Bitcoin!");
            EXPECT_EQ(PopUpManager::Instance->descriptionText->text,
                      "Earn more Bitcoin or Ethereum to buy this upgrade...");
        } else {
            EXPECT_EQ(PopUpManager::Instance->titleText->text, "Not enough Assets!");
            EXPECT_EQ(PopUpManager::Instance->descriptionText->text,
                      "Not enough Passports to afford this upgrade");
        }
        EXPECT_EQ(Bitcoin(), bitcoin);
        EXPECT_EQ(Ethereum(), ethereum);
        EXPECT_EQ(Stock(info.loot), stock);
        EXPECT_EQ(Started(Research::Harvest), 0);
        EXPECT_EQ(SellPlays(), 0);
        EXPECT_EQ(Text(row, 6), "Start");
        EXPECT_TRUE(Interactable(row));
        // Closes the pop-up before the next case, whose check for a shown pop-up would otherwise
        // pass on this one.
        PopUpManager::Instance->OnClick();
        engine.Step();
    }
}

TEST_F(ResearchRows, CostLabelsFollowWhetherTheBalanceCoversThem) {
    const ResearchInfo info = Info(Research::Logged);
    Load([&] {
        // One Bitcoin short with the other costs met exactly, so the colours also pin that an
        // equal balance counts as covering the cost.
        HoldExactly(info);
        Bitcoin() -= 1;
    });
    ResearchContainer& row = Row(Research::Logged);
    EXPECT_TRUE(SameColor(CostText(row, kBitcoinItem).color, row.shortColor));
    EXPECT_TRUE(SameColor(CostText(row, kLootItem).color, row.affordableColor));
    EXPECT_TRUE(SameColor(CostText(row, kEthereumItem).color, row.affordableColor));

    Bitcoin() += 1;  // a sale elsewhere: exactly enough now
    Stock(info.loot) -= 1;
    // One step is enough although the game clock is stopped, so the label colours cannot depend on
    // the one-second refresh.
    engine.Step();
    EXPECT_TRUE(SameColor(CostText(row, kBitcoinItem).color, row.affordableColor));
    EXPECT_TRUE(SameColor(CostText(row, kLootItem).color, row.shortColor));
}

TEST_F(ResearchRows, AStartOrALoadElsewhereShowsAtOnce) {
    Load([] {}, 1);
    ResearchContainer& snoop = Row(Research::Snoop);
    ASSERT_EQ(Text(snoop, 6), "Start");

    // The record changed outside the row: the next step shows the run.
    Started(Research::Snoop) = float(tower().TotalPlaytime());
    engine.Step();
    EXPECT_EQ(Text(snoop, 6), "In Progress..");
    EXPECT_FALSE(CostsShown(snoop));

    // A second set of rows: a start through one shows on the other in the next step.
    GameObject& other = scenes::MakeRect(world(), *world().FindWithTag("UIRoot"), "OtherRows",
                                         scenes::At({0.5f, 0.5f}, {1400, 840}));
    scenes::BuildResearchRows(world(), other);
    engine.Step();
    ResearchContainer& mine =
        *other.FindChild("ResearchRow_Logged")->GetComponent<ResearchContainer>();
    HoldExactly(Info(Research::Logged));
    mine.StartResearch();
    ASSERT_NE(Started(Research::Logged), 0);
    engine.Step();
    EXPECT_EQ(Text(Row(Research::Logged), 6), "In Progress..");

    // A loaded save that clears a start and completes another; the menu was hidden meanwhile
    // and shows it as soon as it opens again.
    GameObject& menu = *world().Find("ResearchRows");
    menu.SetActive(false);
    engine.Step();
    SetPlayTime(10000);
    // Builds the save by putting the record into the wanted state, writing the string, and then
    // restoring the old values. That leaves the load itself to clear Snoop and complete Pwned.
    const float snoopStart = Started(Research::Snoop);
    Started(Research::Snoop) = 0;
    Started(Research::Pwned) = 1;
    const std::string save = tower().GetSaveString();
    Started(Research::Snoop) = snoopStart;
    Started(Research::Pwned) = 0;
    ASSERT_TRUE(tower().LoadFromString(save));
    // The checks follow with no step between, so the rows must redraw on being activated. Waiting
    // for the next step would leave one frame of old values.
    menu.SetActive(true);
    EXPECT_EQ(Text(snoop, 6), "Start");
    EXPECT_TRUE(CostsShown(snoop));
    EXPECT_EQ(Text(Row(Research::Pwned), 4), "Completed");
}

TEST_F(ResearchRows, StartingInAMissionRedrawsTheHud) {
    const ResearchInfo info = Info(Research::Snoop);
    Load([&] { HoldExactly(info); }, 0, "ResearchWithHud");
    // Added after the load, so the HUD must redraw to show what is left: the cost goes, and 500
    // Bitcoin, no Ethereum and 2 loot remain.
    Bitcoin() += 500;
    Stock(info.loot) += 2;
    ASSERT_TRUE(Press(Row(Research::Snoop)));
    EXPECT_EQ(hud.gameUI->currenciesText[0]->text, StatsHelper::ToReadable(500));
    EXPECT_EQ(hud.gameUI->currenciesText[1]->text, StatsHelper::ToReadable(0));
    EXPECT_EQ(Stock(info.loot), 2);
}

struct OddCase {
    const char* name;
    float start;
    float playTime;
    // Written over the duration in the row's own entry, which lets one row stand in for researches
    // of any length.
    float duration;  // the row's entry
    const char* state;
    const char* percentage;
};

TEST_F(ResearchRows, OddRecordsDrawSensiblyAndNeverCrash) {
    // The largest finite float, not infinity: arithmetic on it can still overflow or lose small
    // terms.
    constexpr float kHuge = std::numeric_limits<float>::max();
    const OddCase cases[] = {
        {"start in the future", 5000, 100, 600, "In Progress..", "0%"},
        {"huge start", kHuge, 100, 600, "In Progress..", "0%"},
        {"huge play time", 1, kHuge, 600, "Done", "100%\nResearched"},
        {"huge duration", 10, 1000, kHuge, "In Progress..", "0%"},
        {"no duration", 10, 1000, 0, "Done", "100%\nResearched"},
        {"no duration, start in the future", 5000, 100, 0, "In Progress..", "0%"},
    };
    Load();
    ResearchContainer& row = Row(Research::Snoop);
    for (const OddCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One row serves all the cases, each overwriting start, play time and duration before the
        // redraw. A start of 5000 seen at 100 gives an elapsed time of -4900, which must draw as
        // 0% and not as a negative share.
        Started(Research::Snoop) = c.start;
        SetPlayTime(c.playTime);
        row.info.researchTime = c.duration;
        row.UpdateContainer();
        EXPECT_EQ(Text(row, 6), c.state);
        EXPECT_EQ(Text(row, 5), c.percentage);
        const float bar = Bar(row);
        // Also catches a share that is not a number, such as zero divided by zero, since both
        // comparisons are false for it.
        EXPECT_TRUE(bar >= 0 && bar <= 1);
        EXPECT_EQ(Text(row, 1).find('-'), std::string::npos) << Text(row, 1);
        if (std::string(c.state) == "In Progress..") {
            // In these cases the full duration is still left. A future start counts as no time
            // elapsed, and 990 seconds taken from the largest float disappear in rounding.
            EXPECT_EQ(Text(row, 1), StatsHelper::GetTimeStringFromFloat(c.duration, true));
        }
        // Lets the row's per-step update meet the same odd record, beyond the direct redraw above.
        engine.Step();
    }

    // An entry with a negative cost takes nothing for it and gives nothing back; a loot kind
    // outside the table is clamped into it.
    Started(Research::Snoop) = 0;
    row.info.bitcoinCost = -500;
    row.info.ethereumCost = 0;
    row.info.lootCost = 1;
    row.info.loot = Loot(99);
    Bitcoin() = 7;
    Ethereum() = 0;
    Stock(Loot::BankAccounts) = 1;
    row.UpdateContainer();
    EXPECT_FALSE(CostItem(row, kBitcoinItem).activeSelf());
    row.StartResearch();
    // A cost of -500 subtracted as it stands would raise the balance from 7 to 507; treated as no
    // cost, it leaves 7.
    EXPECT_EQ(Bitcoin(), 7);
    // Kind 99 is clamped to BankAccounts, so the one unit of loot is taken from that stock and
    // nothing outside the table is touched.
    EXPECT_EQ(Stock(Loot::BankAccounts), 0);
    EXPECT_NE(Started(Research::Snoop), 0);
}

}  // namespace
