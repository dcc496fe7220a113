// Abilities on the persistent object: the cast, its cost, and the ready/active timeline.
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "game/economy/abilities.h"
#include "game/economy/ability_manager.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/pop_up_manager.h"
#include "tests/game/economy/economy_fixture.h"

using gametest::EconomyFixture;

using AbilitiesTest = EconomyFixture;

// The count check and the loop over kAbilityCount cover different things: a registered list of
// six, and a lookup by enum value for each index. The null check is an ASSERT because the next
// line would dereference the pointer.
TEST_F(AbilitiesTest, EveryAbilityStartsReadyAndInactive) {
    ASSERT_EQ(AbilityManager::Instance->Abilities.size(), 6u);
    for (int a = 0; a < kAbilityCount; ++a) {
        BaseAbility* ability = AbilityManager::Instance->Get(Ability(a));
        ASSERT_NE(ability, nullptr) << a;
        EXPECT_TRUE(ability->AbilityReady());
        EXPECT_FALSE(ability->AbilityActive());
    }
}

// All times here are absolute play times, not seconds since the cast. A cast at 100 ends its
// effect at 100 + 30 = 130 and its cool-down at 100 + 600 = 700.
TEST_F(AbilitiesTest, CastTimelineWithCoolDown600AndDuration30) {
    BaseAbility& a = *AbilityManager::Instance->Get(Ability::LandMine);
    a.coolDown = 600;
    a.duration = 30;
    // A free cast can't be refused for lack of currency, so the timeline doesn't depend on the
    // balance.
    a.cost = 0;
    SetPlayTime(100);
    a.Cast();
    EXPECT_EQ(tower().Abilities[Index(Ability::LandMine)], 100.0f);
    struct Case {
        float t;
        bool active, ready;
        float durationLeft, coolDownLeft;
    };
    // Both ends are inclusive: at 130 the ability is still active, and at 700 it is already ready.
    // The two "left" values are distances from the end and don't stop at zero: at 200 the effect
    // ended 70 seconds ago and DurationLeft gives 70, and at 800 CoolDownLeft gives 100. Callers
    // must therefore check AbilityActive or AbilityReady before reading them as time remaining.
    for (const Case c : {Case{110, true, false, 20, 590}, Case{130, true, false, 0, 570},
                         Case{200, false, false, 70, 500}, Case{700, false, true, 570, 0},
                         Case{800, false, true, 670, 100}}) {
        SetPlayTime(c.t);
        EXPECT_EQ(a.AbilityActive(), c.active) << c.t;
        EXPECT_EQ(a.AbilityReady(), c.ready) << c.t;
        EXPECT_FLOAT_EQ(a.DurationLeft(), c.durationLeft) << c.t;
        EXPECT_FLOAT_EQ(a.CoolDownLeft(), c.coolDownLeft) << c.t;
    }
}

TEST_F(AbilitiesTest, ARefusedCastChangesNothingAndShowsThePopUp) {
    BaseAbility& a = *AbilityManager::Instance->Get(Ability::BoostMorale);
    a.cost = 500;
    tower().Currencies[Index(Currency::Bitcoin)] = 499;
    // A non-zero play time tells the outcomes apart: an accepted cast would record 50, while a
    // refused one leaves 0.
    SetPlayTime(50);
    a.Cast();
    EXPECT_EQ(tower().Currencies[Index(Currency::Bitcoin)], 499);
    EXPECT_EQ(a.lastCast, 0.0f);
    EXPECT_EQ(tower().Abilities[Index(Ability::BoostMorale)], 0.0f);
    ASSERT_TRUE(PopUpManager::Instance->shown());
    EXPECT_EQ(PopUpManager::Instance->titleText->text, "Not enough Ethereum or Bitcoin!");
    EXPECT_EQ(PopUpManager::Instance->descriptionText->text,
              "Earn more Bitcoin or Ethereum to buy use this Ad-On..");

    // The second cast comes at the same play time, so it also shows that the refusal started no
    // cool-down.
    tower().Currencies[Index(Currency::Bitcoin)] = 500;  // exactly enough is enough
    a.Cast();
    EXPECT_EQ(tower().Currencies[Index(Currency::Bitcoin)], 0);
    EXPECT_EQ(a.lastCast, 50.0f);
}

TEST_F(AbilitiesTest, BoostsRaiseWhatTheyBoostWhileActive) {
    // static_cast does no runtime check, so this relies on Get returning the class that matches
    // the enumerator.
    auto& morale = *static_cast<BoostMorale*>(AbilityManager::Instance->Get(Ability::BoostMorale));
    auto& stamina =
        *static_cast<BoostStamina*>(AbilityManager::Instance->Get(Ability::BoostStamina));
    morale.cost = stamina.cost = 0;
    morale.duration = stamina.duration = 30;
    const StatsHelper& s = *StatsHelper::Instance;
    SetPlayTime(500);
    EXPECT_FLOAT_EQ(s.GetStatValue(Stat::Attack, 0), 1.0f);
    EXPECT_FLOAT_EQ(s.GetStatValue(Stat::Firewall, 0), 10.0f);
    morale.Cast();
    stamina.Cast();
    // Both casts were made at 500 with a duration of 30, so 530 is the last active moment and 531
    // below is past it. The boosted Speed value goes down, from 0.25 to 0, while the other two go
    // up.
    for (float t : {500.0f, 530.0f}) {
        SetPlayTime(t);
        EXPECT_FLOAT_EQ(s.GetStatValue(Stat::Attack, 0), 1.25f) << t;
        EXPECT_FLOAT_EQ(s.GetStatValue(Stat::Speed, 50), 0.0f) << t;
        EXPECT_FLOAT_EQ(s.GetStatValue(Stat::Firewall, 0), 20.0f) << t;
    }
    SetPlayTime(531);
    EXPECT_FLOAT_EQ(s.GetStatValue(Stat::Attack, 0), 1.0f);
    EXPECT_FLOAT_EQ(s.GetStatValue(Stat::Speed, 50), 0.25f);
    EXPECT_FLOAT_EQ(s.GetStatValue(Stat::Firewall, 0), 10.0f);
}

// Init runs twice on the same object, so the second call must replace the 900 already taken. A
// cast kept at 5000 would put the end of the cool-down after 5000, far beyond the current 1000.
TEST_F(AbilitiesTest, InitTakesTheRecordAndTreatsAFutureCastAsNeverCast) {
    BaseAbility& a = *AbilityManager::Instance->Get(Ability::ShockWave);
    SetPlayTime(1000);
    tower().Abilities[Index(Ability::ShockWave)] = 900;
    AbilityManager::Instance->Init();
    EXPECT_EQ(a.lastCast, 900.0f);
    tower().Abilities[Index(Ability::ShockWave)] = 5000;  // later than now: a reset record
    AbilityManager::Instance->Init();
    EXPECT_EQ(a.lastCast, 0.0f);
    EXPECT_TRUE(a.AbilityReady());
}
