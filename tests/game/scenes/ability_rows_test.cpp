// Ability rows: what a row shows through an ability's timeline, a refused cast, and redraws
// after changes made elsewhere. The rows are built under a rect of the test's own.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui.h"
#include "game/economy/abilities.h"
#include "game/economy/ability_container.h"
#include "game/economy/ability_manager.h"
#include "game/feedback/pop_up_manager.h"
#include "game/scenes/ability_rows.h"
#include "tests/game/economy/economy_fixture.h"

namespace {

using scenes::AbilityRowSet;

// Drives ability rows by setting the play time by hand, then compares what they draw with exact
// strings and colours. A test adjusts cost, coolDown or duration on the ability before BuildRows,
// moves time with At, and has Read copy the visible state for ExpectReady or ExpectRunning. The
// abilities, the tower's currencies and the play time are shared with the rows, so a test can
// change them from outside and watch a row follow.
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
const engine::Color kYellow = engine::Color::FromBytes(255, 235, 4);

class AbilityRowsTest : public gametest::EconomyFixture {
  protected:
    // Null until BuildRows has run, and Row searches under it, so BuildRows must come first. Each
    // call points it at a new object without destroying the previous one.
    engine::GameObject* parent = nullptr;

    // The set's rows under a fresh rect, started by one step.
    void BuildRows(AbilityRowSet set) {
        parent = &world().CreateObject("TestAbilityRows");
        parent->AddComponent<engine::RectTransform>();
        scenes::BuildAbilityRows(world(), *parent, set);
        engine.Step();
    }
    AbilityContainer& Row(Ability a) {
        AbilityContainer* row = scenes::FindAbilityRow(*parent, a);
        EXPECT_NE(row, nullptr) << kAbilityNames[size_t(Index(a))];
        return *row;
    }
    // Returns the manager's own ability, the same object a row holds as baseAbility, so edits made
    // through this reference reach the row.
    static BaseAbility& AbilityOf(Ability a) { return *AbilityManager::Instance->Get(a); }
    // Child 0 of the button carries the price and child 1 the word ("Use", "Active!" or "Cool
    // Down"); the order matters because the lookup is by index.
    static engine::GameObject& ButtonChild(AbilityContainer& row, int i) {
        return *row.button->gameObject().GetChild(i);
    }
    // Price shown, word shown, and the four texts the row writes.
    struct Drawn {
        bool priceShown, wordShown, interactable;
        std::string price, word, time;
        engine::Color timeColour;
    };
    // Copies the strings and flags, so a result keeps its values when the row redraws later. The
    // fixed indices into texts are price 2, word 3 and time 4; index 0 is the title.
    static Drawn Read(AbilityContainer& row) {
        return {ButtonChild(row, 0).activeSelf(),
                ButtonChild(row, 1).activeSelf(),
                row.button->interactable,
                row.texts[2]->text,
                row.texts[3]->text,
                row.texts[4]->text,
                row.texts[4]->color};
    }
    // Fits priced abilities alone: a free one is ready as well but shows the word in place of the
    // price, so its test checks the fields directly.
    void ExpectReady(AbilityContainer& row, const std::string& price, const std::string& time,
                     const std::string& what) {
        const Drawn d = Read(row);
        EXPECT_TRUE(d.interactable) << what;
        EXPECT_TRUE(d.priceShown) << what;
        EXPECT_FALSE(d.wordShown) << what;
        EXPECT_EQ(d.price, price) << what;
        EXPECT_EQ(d.time, time) << what;
        EXPECT_EQ(d.timeColour, kGrey) << what;
    }
    void ExpectRunning(AbilityContainer& row, const std::string& word, const std::string& time,
                       const std::string& what) {
        const Drawn d = Read(row);
        EXPECT_FALSE(d.interactable) << what;
        EXPECT_FALSE(d.priceShown) << what;
        EXPECT_TRUE(d.wordShown) << what;
        EXPECT_EQ(d.word, word) << what;
        EXPECT_EQ(d.time, time) << what;
        EXPECT_EQ(d.timeColour, kYellow) << what;
    }
    // The step after setting the time gives the rows an update in which to redraw; without it they
    // could still show the previous moment.
    void At(float t) {
        SetPlayTime(t);
        engine.Step();
    }
};

TEST_F(AbilityRowsTest, SetsOfferTheirAbilitiesInOrderWithTitles) {
    struct Case {
        AbilityRowSet set;
        std::vector<Ability> abilities;
    };
    const Case cases[] = {
        {AbilityRowSet::Mission,
         {Ability::BoostMorale, Ability::BoostStamina, Ability::LandMine,
          Ability::RewardedAdBitcoin, Ability::RewardedAdEthereum, Ability::ShockWave}},
        {AbilityRowSet::Hub,
         {Ability::BoostMorale, Ability::BoostStamina, Ability::RewardedAdBitcoin,
          Ability::RewardedAdEthereum}},
    };
    // Each set is destroyed and stepped past before the next is built, so both are checked from a
    // fresh parent. Order counts, as child i is matched with entry i of the list.
    for (const Case& c : cases) {
        BuildRows(c.set);
        ASSERT_EQ(parent->childCount(), int(c.abilities.size()));
        for (size_t i = 0; i < c.abilities.size(); ++i) {
            engine::GameObject& o = *parent->GetChild(int(i));
            const std::string name(kAbilityNames[size_t(Index(c.abilities[i]))]);
            EXPECT_EQ(o.name, "AbilityRow_" + name);
            AbilityContainer& row = *o.GetComponent<AbilityContainer>();
            EXPECT_EQ(row.baseAbility, &AbilityOf(c.abilities[i])) << name;
            ASSERT_EQ(row.texts.size(), 5u) << name;
            EXPECT_FALSE(row.texts[0]->text.empty()) << name;
            EXPECT_NE(row.texts[0]->text, name) << name << ": a readable title";
            EXPECT_EQ(row.currencyImage, row.button->gameObject().GetComponent<engine::Image>());
        }
        world().Destroy(parent);
        engine.Step();
    }
}

TEST_F(AbilityRowsTest, AfterStartUpEveryRowShowsItsPriceOrUseAndTheCoolDownLength) {
    AbilityOf(Ability::BoostStamina).cost = 0;  // a free ability reads "Use"
    BuildRows(AbilityRowSet::Mission);
    // A ready row shows the full cool-down in hours and minutes, without the seconds that a
    // running one adds: 600 s reads "0h10m".
    ExpectReady(Row(Ability::BoostMorale), "x500", "0h10m", "morale");
    ExpectReady(Row(Ability::LandMine), "x250", "0h02m", "mine");
    ExpectReady(Row(Ability::ShockWave), "x1", "0h05m", "shock wave");
    const Drawn free = Read(Row(Ability::BoostStamina));
    EXPECT_TRUE(free.interactable);
    EXPECT_FALSE(free.priceShown);
    EXPECT_TRUE(free.wordShown);
    EXPECT_EQ(free.word, "Use");
    EXPECT_EQ(free.time, "0h10m");
    EXPECT_EQ(free.timeColour, kGrey);
}

TEST_F(AbilityRowsTest, CastAt100WithCoolDown600AndDuration30) {
    BaseAbility& a = AbilityOf(Ability::BoostMorale);
    a.coolDown = 600;
    a.duration = 30;
    a.cost = 100;
    tower().Currencies[Index(Currency::Bitcoin)] = 100;  // exactly enough
    BuildRows(AbilityRowSet::Hub);
    AbilityContainer& row = Row(Ability::BoostMorale);
    // Time is set before the click so that the cast is stamped 100. From there the active time
    // ends at 130 and the cool-down at 700, since both are counted from the cast and not one after
    // the other.
    At(100);
    row.button->Click();
    EXPECT_EQ(tower().Currencies[Index(Currency::Bitcoin)], 0);
    // No step lies between the click and this check, so the click itself has to redraw the row.
    ExpectRunning(row, "Active!", "0h00m30s", "at the cast");
    At(110);
    ExpectRunning(row, "Active!", "0h00m20s", "110");
    // At 130.5 there are 569.5 s left until 700, which rounds to 570 and reads "0h09m30s".
    At(130.5f);
    ExpectRunning(row, "Cool Down", "0h09m30s", "just past the active time");
    At(200);
    ExpectRunning(row, "Cool Down", "0h08m20s", "200");
    // The 0.6 s still left round up to one second, so the row does not show zero while it is
    // cooling down.
    At(699.4f);
    ExpectRunning(row, "Cool Down", "0h00m01s", "rounded to whole seconds");
    // The end is inclusive: at exactly 100 + 600 the row is ready again.
    At(700);
    ExpectReady(row, "x100", "0h10m", "700");
    At(5000);
    ExpectReady(row, "x100", "0h10m", "later on");
}

TEST_F(AbilityRowsTest, ARowThatCannotBePaidStaysReadyAndShowsThePopUp) {
    BuildRows(AbilityRowSet::Mission);
    int deploys = 0;
    AbilityContainer& row = Row(Ability::ShockWave);
    row.AddCastListener([&] { ++deploys; });
    tower().Currencies[Index(Currency::Ethereum)] = 0;
    // A play time other than 0 gives the lastCast check its meaning: a cast that went through
    // would have left 50 there, not 0.
    At(50);
    row.button->Click();
    ASSERT_TRUE(PopUpManager::Instance->shown());
    EXPECT_EQ(PopUpManager::Instance->titleText->text, "Not enough Ethereum or Bitcoin!");
    EXPECT_EQ(AbilityOf(Ability::ShockWave).lastCast, 0.0f);
    EXPECT_EQ(deploys, 0) << "a refused cast sets nothing off";
    ExpectReady(row, "x1", "0h05m", "refused");

    tower().Currencies[Index(Currency::Ethereum)] = 1;
    row.button->Click();
    EXPECT_EQ(deploys, 1);
    EXPECT_EQ(tower().Currencies[Index(Currency::Ethereum)], 0);
    // Only a ready ability casts: a call while it cools down charges and sets off nothing.
    tower().Currencies[Index(Currency::Ethereum)] = 5;
    // Calls the handler directly because the button is not interactable during a cool-down, so
    // this tests the guard behind the button.
    row.OnCast();
    EXPECT_EQ(deploys, 1);
    EXPECT_EQ(tower().Currencies[Index(Currency::Ethereum)], 5);
}

TEST_F(AbilityRowsTest, RowsRedrawAtOnceAfterChangesMadeElsewhere) {
    BaseAbility& a = AbilityOf(Ability::BoostMorale);
    a.cost = 0;
    a.coolDown = 600;
    a.duration = 30;
    BuildRows(AbilityRowSet::Hub);
    AbilityContainer& row = Row(Ability::BoostMorale);
    At(1000);
    // A cast outside the row, within the same second of play time.
    a.Cast();
    engine.Step();
    ExpectRunning(row, "Active!", "0h00m30s", "cast elsewhere");
    // The active time ends between two refreshes: the row turns to the cool-down at once.
    At(1029.5f);
    // The cast was at 1000 with a duration of 30, so 1029.5 is still active and 1030.2 is not. The
    // cool-down then has 569.8 s to run, shown as 570.
    At(1030.2f);
    ExpectRunning(row, "Cool Down", "0h09m30s", "active time over");
    // A loaded record without the cast.
    tower().Abilities[Index(Ability::BoostMorale)] = 0;
    // Init takes the cast times from the record again, so the zero has to be written first. The
    // cool-down would otherwise have lasted until 1600; the word is "Use" because the cost is 0.
    AbilityManager::Instance->Init();
    engine.Step();
    EXPECT_EQ(Read(row).word, "Use") << "reloaded record";
    // A hidden row shown again after a cast.
    row.gameObject().SetActive(false);
    At(2000);
    a.Cast();
    At(2010);
    // Checked without a step in between, so becoming active must itself redraw the row: 10 of the
    // 30 seconds passed while it was hidden.
    row.gameObject().SetActive(true);
    ExpectRunning(row, "Active!", "0h00m20s", "shown again");
    // The play time moves backwards (another save loaded): the row keeps counting from there.
    At(1990);
    // The time left is the cast plus the duration minus now, 2000 + 30 - 1990 = 40, and is not
    // capped at the duration of 30.
    ExpectRunning(row, "Active!", "0h00m40s", "a step back in time");
    At(1995);
    ExpectRunning(row, "Active!", "0h00m35s", "and on from there");
}

}  // namespace
