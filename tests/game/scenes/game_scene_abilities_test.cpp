// The mission's ability panel, the shock wave and the land mines, played through the real
// "Game" scene: rows pressed with the pointer, mines placed by taps on the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/economy/abilities.h"
#include "game/economy/ability_container.h"
#include "game/economy/ability_manager.h"
#include "game/feedback/pop_up_manager.h"
#include "game/mission/explosion.h"
#include "game/mission/shock_wave.h"
#include "game/mission/spawn_touch.h"
#include "game/mission/use_land_mine.h"
#include "game/scenes/ability_rows.h"
#include "game/ui/game_ui.h"
#include "tests/game/mission/mission_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Plays the mission through the real scene, with pointer presses on the ability rows and taps on
// the field, and reads the outcome from the tower's record, the audio log and the objects in the
// world. The helpers look up rows, pads and mines afresh on each call, so they follow whichever
// mission is loaded. A test that keeps a reference itself must fetch it again after LoadMission.
class GameSceneAbilities : public missiontest::MissionFixture {
  protected:
    GameObject& AbilityPanel() { return *GameUI::Instance->panels[2]; }
    AbilityContainer* Row(Ability a) { return scenes::FindAbilityRow(AbilityPanel(), a); }
    // Presses a row's button with the pointer (the panel must be shown).
    bool PressRow(Ability a) {
        // A missing row or button gives false instead of a null dereference, so the caller's
        // ASSERT_TRUE reports it.
        AbilityContainer* row = Row(a);
        return row && row->button && driver.Click(&row->button->gameObject());
    }
    SpawnTouch& Touch() { return *director().spawnTouch; }
    // Returns a reference into the tower's record, so a test sets a balance by assigning to the
    // call.
    int& Balance(Currency c) { return tower().Currencies[Index(c)]; }
    // Counts the recorded plays whose source has this name. The log also holds earlier sounds, so
    // a test that wants just one action's sounds clears it first.
    int PlaysOf(std::string_view source) {
        const auto& plays = engine.audio().plays();
        return int(std::count_if(plays.begin(), plays.end(),
                                 [&](const engine::PlayRecord& p) { return p.source == source; }));
    }
    double Now() { return world().time().time; }
    // Advances in whole engine steps until the world's clock reaches the target. The small
    // tolerance keeps rounding in the summed time from costing one step too many. A target already
    // passed runs no step.
    void RunUntil(double engineTime) {
        while (Now() < engineTime - 1e-9) engine.Step();
    }

    // Finds the pads by object name and skips those already marked for destruction, which can
    // still be in the world's list.
    std::vector<GameObject*> Pads() {
        std::vector<GameObject*> out;
        for (const auto& o : world().objects())
            if (o->name == "SpawnPoint" && !o->destroyRequested()) out.push_back(o.get());
        return out;
    }
    // The pad in front of the camera, bottom centre of the screen, clear of every panel.
    GameObject& NearPad() {
        // The scene must hold at least one pad: with an empty list the result of min_element could
        // not be dereferenced.
        std::vector<GameObject*> pads = Pads();
        const Vec3 eye = engine::Camera::Main(world())->transform().position();
        return **std::min_element(pads.begin(), pads.end(), [&](GameObject* a, GameObject* b) {
            return glm::length(a->transform.position() - eye) <
                   glm::length(b->transform.position() - eye);
        });
    }
    Vec2 ScreenPoint(const Vec3& p) {
        // Viewport height grows upwards and screen height downwards, hence the flip. On a screen
        // of 1000 by 800, the viewport point (0.5, 0.25) becomes (500, 600).
        const Vec3 v = engine::Camera::Main(world())->WorldToViewportPoint(p);
        const Vec2 size = platform.ScreenSize();
        return {v.x * size.x, (1 - v.y) * size.y};
    }
    void Tap(const Vec3& p) { driver.Hold(ScreenPoint(p), 1); }
    // Sends a used enemy out again. The position is set after Reset and before LaunchEnemy, so the
    // walk starts at the given point whatever Reset leaves behind. A huge timeToTower makes the
    // enemy all but stand still.
    void Relaunch(Enemy& e, const Vec3& at, float timeToTower) {
        e.timeToTower = timeToTower;
        e.Reset();
        e.transform().SetPosition(at);
        e.LaunchEnemy();
    }
    std::vector<GameObject*> Mines() { return world().FindAllWithTag("Mine"); }
};

TEST_F(GameSceneAbilities, ThePanelHoldsTheMissionRowsAndTheShockWaveRowFollowsTheResearch) {
    Boot();
    tower().ShockWaveUnlocked = true;
    LoadMission(0);
    ASSERT_TRUE(driver.ClickButton("Abilities"));
    for (Ability a : scenes::AbilityRowsOf(scenes::AbilityRowSet::Mission)) {
        AbilityContainer* row = Row(a);
        ASSERT_NE(row, nullptr) << kAbilityNames[size_t(Index(a))];
        EXPECT_TRUE(row->gameObject().activeInHierarchy()) << kAbilityNames[size_t(Index(a))];
    }
    GameObject& waveRow = Row(Ability::ShockWave)->gameObject();
    EXPECT_EQ(GameUI::Instance->shockWaveBtn, &waveRow);
    EXPECT_EQ(world().Find("ShockWaveButton"), nullptr) << "no separate shock-wave button";
    // The mission was loaded with the research done, so going to false and then to true changes
    // the state on both passes. One step must be enough for the row to follow.
    for (bool unlocked : {false, true}) {
        tower().ShockWaveUnlocked = unlocked;
        engine.Step();
        EXPECT_EQ(waveRow.activeSelf(), unlocked) << unlocked;
    }
    // A mission started before the research is complete shows no shock-wave row.
    tower().ShockWaveUnlocked = false;
    // The cleared flag is now in place before the scene is built, which tests the row's starting
    // state and not a later change. The row is looked up again because waveRow belongs to the
    // previous load.
    LoadMission(0);
    EXPECT_FALSE(Row(Ability::ShockWave)->gameObject().activeSelf());
}

TEST_F(GameSceneAbilities, AShockWaveIsDeployedOnlyByACastThatWentThrough) {
    Boot();
    tower().ShockWaveUnlocked = true;
    struct Case {
        int ethereum;
        bool deploys;
    };
    // Each case loads its own mission, so a deployed wave or a locked button from one case can't
    // affect the next.
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        LoadMission(0);
        ASSERT_TRUE(driver.ClickButton("Abilities"));
        Balance(Currency::Ethereum) = c.ethereum;
        // Drops the sounds of loading and of opening the tab, leaving only what the cast plays.
        engine.audio().ClearPlays();
        ASSERT_TRUE(PressRow(Ability::ShockWave)) << c.ethereum;
        const std::vector<GameObject*> waves = world().FindAllWithTag("ShockWave");
        EXPECT_EQ(waves.size(), c.deploys ? 1u : 0u) << c.ethereum;
        EXPECT_EQ(PlaysOf("ShockWaveSfx"), c.deploys ? 1 : 0) << c.ethereum;
        EXPECT_EQ(PopUpManager::Instance->shown(), !c.deploys) << c.ethereum;
        // A refused cast leaves the button pressable for another try, while a paid one locks it.
        EXPECT_EQ(Row(Ability::ShockWave)->button->interactable, !c.deploys) << c.ethereum;
        if (!c.deploys) {
            PopUpManager::Instance->OnClick();
            continue;
        }
        EXPECT_EQ(waves[0]->transform.position(), Vec3(0));
        // The Ref turns false once the wave is destroyed, whereas the raw pointer in the list
        // would dangle.
        const engine::Ref<GameObject> wave(waves[0]);
        // At sixty steps a second, 1.5 s is 90 steps: after 89 the wave must still exist, and
        // after 91 it must be gone.
        engine.RunSteps(89);
        EXPECT_TRUE(wave) << "lives 1.5 s";
        engine.RunSteps(2);
        EXPECT_FALSE(wave);
    }
}

TEST_F(GameSceneAbilities, TheShockWaveKillsWhatItTouchesFromItsSwitchOnUntilItIsGone) {
    Boot();
    tower().ShockWaveUnlocked = true;
    // Luck 1: every kill drops loot, so the kills by touch are seen to take their loot chance.
    tower().TowerStats[Index(Stat::Luck)] = 150;
    // Guards the setup: unless the chance is exactly 1, the loot count at the end would depend on
    // luck.
    ASSERT_FLOAT_EQ(StatsHelper::Instance->GetStatValue(Stat::Luck, -1), 1.0f);
    LoadMission(0);
    // The kill and loot counts below are exact, so no enemies but the ones placed here may take
    // part.
    StopDirector();
    Enemy& inside = PlaceEnemy({0, 0, 5});
    Enemy& outside = PlaceEnemy({0, 0, -15});
    engine.Step();
    ASSERT_TRUE(driver.ClickButton("Abilities"));
    Balance(Currency::Ethereum) = 1;
    ASSERT_TRUE(PressRow(Ability::ShockWave));
    const double deployed = Now();
    // This check and the next bracket the moment the volume switches on: nothing has died 0.78 s
    // after the cast, and the inner enemy is dead by 0.86 s.
    RunUntil(deployed + 0.78);
    EXPECT_TRUE(inside.isAlive) << "the volume is still off";
    RunUntil(deployed + 0.86);
    EXPECT_FALSE(inside.isAlive) << "inside when the volume switched on";
    // About 4.2 units from the centre, nearer than the first enemy at 5, so it is within reach. It
    // arrives after the switch-on, which shows that the volume keeps killing and does not strike
    // just once.
    Enemy& during = PlaceEnemy({3, 0, 3});
    engine.RunSteps(2);
    EXPECT_FALSE(during.isAlive) << "entered while the volume is on";
    // Past the wave's 1.5 s life. The next enemy stands where the first one died, so distance
    // can't be what saves it.
    RunUntil(deployed + 1.6);
    Enemy& after = PlaceEnemy({0, 0, 5});
    engine.RunSteps(10);
    EXPECT_TRUE(after.isAlive) << "entered after the wave was gone";
    EXPECT_TRUE(outside.isAlive) << "beyond its reach";
    // The two kills are the enemy inside at the switch-on and the one that entered later. Each
    // also drops loot, as the chance is 1.
    EXPECT_EQ(director().record.kills, 2);
    EXPECT_EQ(director().record.lootDropped, 2);
}

TEST_F(GameSceneAbilities, AMineIsPlacedAtThePadCentreOnlyAfterAPaidUseAndOncePerUse) {
    Boot();
    tower().mineUnlocked = true;  // left on by a mission that ended in placement mode
    LoadMission(0);
    GameObject& pad = NearPad();
    const Vec3 centre = pad.transform.position();
    const Vec2 p = ScreenPoint(centre);
    // The taps must land on the field. A pad projected near the edges or under a panel would send
    // them to the HUD, and the checks for no mine would then pass for the wrong reason.
    ASSERT_TRUE(p.x > 200 && p.x < 1100 && p.y > 300 && p.y < 1000) << p.x << "," << p.y;
    ASSERT_TRUE(driver.ClickButton("Abilities"));

    // The flag left over from before the mission is set, yet it must not be enough: SpawnTouch has
    // to be enabled by a use of the ability.
    Tap(centre);
    EXPECT_TRUE(Mines().empty()) << "no placement before the mine control is used";
    // One short of the 250 that a mine costs.
    Balance(Currency::Bitcoin) = 249;
    ASSERT_TRUE(PressRow(Ability::LandMine));
    EXPECT_TRUE(PopUpManager::Instance->shown());
    EXPECT_FALSE(Touch().enabled()) << "a refused cast starts no placement";
    PopUpManager::Instance->OnClick();

    Balance(Currency::Bitcoin) = 250;
    ASSERT_TRUE(PressRow(Ability::LandMine));
    EXPECT_EQ(Balance(Currency::Bitcoin), 0);
    EXPECT_TRUE(tower().mineUnlocked);
    EXPECT_TRUE(Touch().enabled());
    Tap(centre + Vec3(2.5f, 0, 0));  // the ground beside the pad
    EXPECT_TRUE(Mines().empty());
    EXPECT_TRUE(Touch().enabled()) << "a miss keeps placement on";

    // The offset is one unit long (0.8 and 0.6), still on the pad. The mine must nevertheless sit
    // at the centre, so the tap only chooses the pad and does not set the position.
    Tap(centre + Vec3(0.8f, 0, 0.6f));  // on the pad, off its centre
    std::vector<GameObject*> mines = Mines();
    ASSERT_EQ(mines.size(), 1u);
    EXPECT_EQ(mines[0]->parent(), &pad);
    EXPECT_NEAR(glm::length(mines[0]->transform.position() - centre), 0.0f, 1e-5f);
    EXPECT_TRUE(Touch().hasSpawned);
    EXPECT_FALSE(tower().mineUnlocked);
    EXPECT_FALSE(Touch().enabled());
    Tap(centre);
    EXPECT_EQ(Mines().size(), 1u) << "one mine per use";

    // Used again (here without its cool-down): a second mine, on the same pad.
    world().FindObjectOfType<UseLandMine>()->useMine();
    // The balance is still 0 here, since calling useMine directly skips the row's payment too. The
    // pad already holds a mine and must accept another.
    Tap(centre + Vec3(-0.5f, 0, 0.5f));
    EXPECT_EQ(Mines().size(), 2u);
}

TEST_F(GameSceneAbilities, AMineKillsWhatWalksInWithinItsLastSecondAndThenIsGone) {
    StartMission(0);
    StopDirector();
    GameObject& pad = NearPad();
    const Vec3 centre = pad.transform.position();
    // Unit direction from the tower to the pad along the ground. Height is dropped so that enemies
    // placed at multiples of it stand at ground level.
    const Vec3 out = glm::normalize(Vec3(centre.x, 0, centre.z));
    // Pooled enemies are older than any mine: the contact reaches the enemy's side first.
    Enemy& first = PlaceEnemy(out * 20.0f, 4);
    // The second and third wait on the far side of the tower, away from the mine, until they are
    // relaunched.
    Enemy& second = PlaceEnemy(-out * 15.0f);
    Enemy& third = PlaceEnemy(-out * 16.0f);
    world().FindObjectOfType<UseLandMine>()->useMine();
    Tap(centre);
    ASSERT_EQ(Mines().size(), 1u);
    // Watches the mine's lifetime, because the object is destroyed during the test. The blast
    // pointer below is read only while the mine still exists.
    const engine::Ref<GameObject> mine(Mines()[0]);
    GameObject* blast = mine->GetComponent<Explosion>()->explode;
    engine.Step();
    EXPECT_FALSE(blast->activeSelf()) << "hidden until an enemy touches the mine";

    // The first walks in from the circle along the pad's ray.
    ASSERT_GT(StepsUntil([&] { return !first.isAlive; }, 400), 0);
    const double touched = Now();
    EXPECT_TRUE(blast->activeSelf());
    // The touch also clears the mark that placing the mine had set.
    EXPECT_FALSE(Touch().hasSpawned);
    EXPECT_EQ(director().record.kills, 1);

    Relaunch(second, out * 10.0f, 1e9f);  // onto the pad, within the second
    RunUntil(touched + 0.5);
    EXPECT_FALSE(second.isAlive);
    EXPECT_TRUE(mine);
    // The margin of 0.05 s past the full second allows for the removal falling a few steps late.
    RunUntil(touched + 1.05);
    EXPECT_FALSE(mine) << "gone one second after the first touch";

    Relaunch(third, out * 20.0f, 4);
    // By 0.7 of its walk the third has passed the spot where the second was killed, so a mine
    // still there would have caught it.
    ASSERT_GT(StepsUntil([&] { return third.transition() > 0.7f; }, 400), 0);
    EXPECT_TRUE(third.isAlive) << "walked past the pad and found no mine";
    // The third enemy adds nothing: the two kills are the first and the second.
    EXPECT_EQ(director().record.kills, 2);
}

}  // namespace
