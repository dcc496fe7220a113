// The mission HUD: start-up, panels, the hit-point bar, labels, the hit effect, the camera and
// the recap's way back to the hub.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/particle_system.h"
#include "engine/ui/ui.h"
#include "game/economy/stats_helper.h"
#include "game/progress/vorn_time.h"
#include "game/scenes/game_hud_values.h"
#include "game/ui/game_camera.h"
#include "game/ui/game_ui.h"
#include "tests/game/ui/hud_fixture.h"

using hudtest::HudFixture;

namespace {
// Loads the HUD through the shared fixture and checks what its widgets show after each kind of
// change. A test first calls LoadHud, then either writes the tower's record and calls the matching
// update method by hand, clicks a button through the driver, or steps the engine so that timers
// and the camera move. The record itself redraws nothing in these tests, so the order is write,
// update, then read the widget. The helpers below read the bar and build the expected texts from
// the current Firewall stat, so the expectations follow the game's data.
engine::Image& BarImage(GameUI& ui) {
    return *ui.hitpointBar->GetComponent<engine::Image>();
}
float BarScaleX(GameUI& ui) {
    return ui.hitpointBar->transform.localScale.x;
}
// Needs StatsHelper::Instance to be set, so the tests call this after LoadHud. Expected texts are
// built from this value and hold no fixed maximum.
float MaxHitpoints() {
    return StatsHelper::Instance->GetStatValue(Stat::Firewall, -1);
}
// lround takes halves away from zero, so 2.5 gives "3" and 0.4 gives "0".
std::string Whole(float v) {
    return std::to_string(std::lround(v));
}
// Compares channel by channel with a small tolerance, because a blended colour may differ in its
// last bits from one computed along another path.
void ExpectColourNear(const engine::Color& a, const engine::Color& b, const char* what) {
    EXPECT_NEAR(a.r, b.r, 1e-6f) << what;
    EXPECT_NEAR(a.g, b.g, 1e-6f) << what;
    EXPECT_NEAR(a.b, b.b, 1e-6f) << what;
    EXPECT_NEAR(a.a, b.a, 1e-6f) << what;
}
}  // namespace

using GameUITest = HudFixture;

TEST_F(GameUITest, StartShowsPanelZeroWithOneSoundAndTheFirstThreeLootRows) {
    LoadHud();
    GameUI& ui = *hud.gameUI;
    ASSERT_EQ(GameUI::Instance, &ui);
    // An assertion that ends the test, since the lines below index the panels directly.
    ASSERT_EQ(ui.panels.size(), 3u);
    EXPECT_TRUE(ui.panels[0]->activeSelf());
    EXPECT_FALSE(ui.panels[1]->activeSelf());
    EXPECT_FALSE(ui.panels[2]->activeSelf());
    EXPECT_TRUE(ui.buttons[0]->selected());
    // Start-up goes through the same selection as a click, and it must sound once, not once for
    // each panel it hides.
    EXPECT_EQ(PlaysOf("ButtonSfx"), 1);
    ASSERT_EQ(ui.lootContainer->childCount(), kLootCount);
    for (int i = 0; i < kLootCount; ++i)
        EXPECT_EQ(ui.lootContainer->GetChild(i)->activeSelf(), i < 3) << kLootNames[size_t(i)];
    EXPECT_EQ(ui.hitpointText->color, ui.firewallNormal);
    EXPECT_FALSE(hud.recapMenu->activeSelf());
    EXPECT_FALSE(hud.optionMenu->activeSelf());
}

TEST_F(GameUITest, TabsShowOnePanelAndAnUnknownIndexHidesAll) {
    LoadHud();
    GameUI& ui = *hud.gameUI;
    ASSERT_TRUE(driver.ClickButton("Loot"));
    EXPECT_FALSE(ui.panels[0]->activeSelf());
    EXPECT_TRUE(ui.panels[1]->activeSelf());
    EXPECT_TRUE(ui.buttons[1]->selected());
    ASSERT_TRUE(driver.ClickButton("Abilities"));
    EXPECT_TRUE(ui.panels[2]->activeSelf());
    EXPECT_FALSE(ui.panels[1]->activeSelf());

    // The two indices just outside the three panels, one past the end and one before the start.
    // Both must leave no panel showing and play no sound.
    for (int index : {3, -1}) {
        // Clears the plays left by start-up and the clicks above, so that the count of zero
        // belongs to this call alone.
        engine.audio().ClearPlays();
        ui.NavigateTo(index);
        for (engine::GameObject* panel : ui.panels) EXPECT_FALSE(panel->activeSelf()) << index;
        EXPECT_EQ(PlaysOf("ButtonSfx"), 0) << index;
    }
}

TEST_F(GameUITest, HitpointBarDrawsFillColourAndNumbers) {
    LoadHud();
    GameUI& ui = *hud.gameUI;
    const float max = MaxHitpoints();
    // The maximum is the divisor of the fraction below, so it must not be zero.
    ASSERT_GT(max, 1.0f);
    struct Case {
        const char* what;
        float hp;
        std::string text;
    };
    // Covers both sides of the rounding and both ends of the bar. At 0.4 the text already reads 0
    // while the bar still has a sliver of width, and exactly zero is still drawn as numbers, not
    // as game over.
    const Case cases[] = {
        {"full", max, Whole(max) + " / " + Whole(max)},
        {"above the maximum", max * 1.5f, Whole(max * 1.5f) + " / " + Whole(max)},
        {"half rounds away from zero", 2.5f, "3 / " + Whole(max)},
        {"below one half", 0.4f, "0 / " + Whole(max)},
        {"exactly zero", 0.0f, "0 / " + Whole(max)},
    };
    for (const Case& c : cases) {
        tower().Hitpoint = c.hp;
        ui.UpdateHealthBar();
        // The fraction is left unclamped: at one and a half times the maximum it is 1.5, and the
        // bar is expected to be 1.5 wide. The same value goes into Lerp for the expected colour,
        // so whatever Lerp does above 1 is expected of the bar too.
        const float f = c.hp / max;
        EXPECT_EQ(ui.hitpointText->text, c.text) << c.what;
        EXPECT_EQ(ui.hitpointText->color, ui.firewallNormal) << c.what;
        EXPECT_FLOAT_EQ(BarScaleX(ui), f) << c.what;  // not limited above 1
        ExpectColourNear(BarImage(ui).color,
                         engine::Color::Lerp(ui.hitpointDieing, ui.hitpointHealthy, f), c.what);
    }
    // The ends are exact: full is the healthy colour itself, zero the dying one.
    tower().Hitpoint = 0;
    ui.UpdateHealthBar();
    EXPECT_EQ(BarImage(ui).color, ui.hitpointDieing);
    tower().Hitpoint = max;
    ui.UpdateHealthBar();
    EXPECT_EQ(BarImage(ui).color, ui.hitpointHealthy);
    // Compares the whole vector, so a change to the height or depth of the bar would fail here as
    // well.
    EXPECT_EQ(ui.hitpointBar->transform.localScale, engine::Vec3(1, 1, 1));
}

TEST_F(GameUITest, BelowZeroShowsGameOverUntilHitpointsReturn) {
    LoadHud();
    GameUI& ui = *hud.gameUI;
    tower().Hitpoint = MaxHitpoints() * 0.5f;
    ui.UpdateHealthBar();
    // Taken at half hit points, where the colour is a blend, to show below that the game-over
    // branch leaves the bar's colour alone.
    const engine::Color lastColour = BarImage(ui).color;

    // Rounding would turn -0.1 into 0 and print "0 / max", so the sign has to be tested on the raw
    // value before any rounding.
    tower().Hitpoint = -0.1f;
    ui.UpdateHealthBar();
    EXPECT_EQ(ui.hitpointText->text, "Firewall Destroyed! - Game Over");
    EXPECT_EQ(ui.hitpointText->color, ui.firewallGameOver);
    // The width is set to zero outright; the plain fraction would be slightly negative and would
    // mirror the bar.
    EXPECT_EQ(BarScaleX(ui), 0.0f);
    EXPECT_EQ(BarImage(ui).color, lastColour);

    // A later tick that lifts the hit points draws numbers in the normal colour again.
    tower().Hitpoint = 3;
    ui.UpdateHealthBar();
    EXPECT_EQ(ui.hitpointText->text, "3 / " + Whole(MaxHitpoints()));
    EXPECT_EQ(ui.hitpointText->color, ui.firewallNormal);
}

TEST_F(GameUITest, BalancesShortenButCountsShowPlainDigits) {
    LoadHud();
    GameUI& ui = *hud.gameUI;
    // The two values sit on either side of the point where shortening begins: 9999 keeps its
    // digits and 10000 becomes "10k".
    tower().Currencies = {9999, 10000};
    ui.UpdateCurrenciesText();
    EXPECT_EQ(ui.currenciesText[0]->text, "9999");
    EXPECT_EQ(ui.currenciesText[1]->text, "10k");
    ui.UpdateEnemiesRemainingToSpawn(12345);
    EXPECT_EQ(ui.enemiesRemainingText->text, "12345");
    // Valid rows run from 0 to kLootCount - 1. No text is compared after these two calls; the test
    // passes if they return without touching a row that does not exist.
    ui.UpdateLootContainer(-1);  // outside the rows: nothing
    ui.UpdateLootContainer(kLootCount);
}

TEST_F(GameUITest, WaveLabelCarriesTheZoomState) {
    LoadHud();
    // The animator sits on the label's own object, and the state is looked up by name, so renaming
    // it in one place breaks this test.
    auto* anim = hud.gameUI->currentWaveText->gameObject().GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->HasState("Zoom"));
}

TEST_F(GameUITest, HitEffectShowsAtOriginForPointThreeSecondsAndIsReused) {
    LoadHud();
    GameUI& ui = *hud.gameUI;
    engine::GameObject& origin = *ui.origin;
    ui.SpawnClickedVFX();
    ASSERT_EQ(origin.childCount(), 1);
    engine::GameObject* effect = origin.GetChild(0);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(effect->transform.position(), origin.transform.position());
    EXPECT_NE(effect->GetComponent<engine::ParticleSystem>(), nullptr);

    engine.RunSteps(18);  // 0.3 s up to rounding is not yet past
    EXPECT_TRUE(effect->activeSelf());
    // The nineteenth step brings the time to about 0.317 s at sixty steps a second, clearly past
    // 0.3.
    engine.Step();
    EXPECT_FALSE(effect->activeSelf());

    // An unchanged object count proves that the hidden effect was switched on again and no new one
    // was built.
    const size_t objects = world().objectCount();
    ui.SpawnClickedVFX();
    EXPECT_EQ(origin.childCount(), 1);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(world().objectCount(), objects);
    ui.SpawnClickedVFX();  // the first still shows: a second copy
    EXPECT_EQ(origin.childCount(), 2);

    // With the list of effects empty a spawn must do nothing. The 30 steps, half a second, first
    // let both earlier copies time out, so any active child afterwards could come only from this
    // last call.
    ui.Vfx.clear();
    engine.RunSteps(30);
    ui.SpawnClickedVFX();
    for (engine::GameObject* e : origin.children()) EXPECT_FALSE(e->activeSelf());
}

TEST_F(GameUITest, CameraTurnsOnlyInTheEdgeStripsAtItsSensitivity) {
    LoadHud();
    GameCamera& cam = *camera->GetComponent<GameCamera>();
    const float width = platform.ScreenSize().x;
    VornTime::SetTimeScale(0);  // a defeat's stopped clock does not stop the camera
    struct Case {
        float x;
        float turn;  // in sensitivity-seconds
    };
    // Pins the strip borders to the pixel: 44 turns left and 45 does not, while width - 45 is
    // still and width - 44 turns right.
    const Case cases[] = {{0, -1},         {44, -1},        {45, 0},       {960, 0},
                          {width - 45, 0}, {width - 44, 1}, {width - 1, 1}};
    for (const Case& c : cases) {
        // The angle carries over from one case to the next, so each case measures its own
        // difference.
        const float before = cam.currentX;
        platform.PressAt({c.x, 540});
        engine.RunSteps(60);  // one second of engine time
        platform.ReleaseAt({c.x, 540});
        // Lets the camera see the release before the angle is read and before the next press
        // begins.
        engine.Step();
        EXPECT_NEAR(cam.currentX - before, c.turn * cam.sensitivity, 1e-3f) << c.x;
    }
    // Two cases turned left and two turned right by the same amount, so the sum is back at zero,
    // which the held turn below relies on as its start.
    EXPECT_NEAR(cam.currentX, 0.0f, 1e-3f);

    // Keeps turning for as long as the pointer is held, never wrapped.
    platform.PressAt({10, 540});
    engine.RunSteps(60 * 5);
    EXPECT_NEAR(cam.currentX, -5 * cam.sensitivity, 1e-2f);

    // The camera's place is its offset turned about the vertical axis through the world origin by
    // the current angle.
    const engine::Vec3 expected = engine::EulerDegrees(0, cam.currentX, 0) * cam.offset;
    const engine::Vec3 at = camera->transform.position();
    EXPECT_NEAR(glm::distance(at, expected), 0.0f, 1e-4f);
    // The camera looks at half the tower's height above the origin. The dot product of two unit
    // directions is 1 when they agree, so the next check compares aim without regard to distance.
    const engine::Vec3 target{0, tower().GetTowerHeight() * 0.5f, 0};
    EXPECT_NEAR(glm::dot(camera->transform.forward(), glm::normalize(target - at)), 1.0f, 1e-5f);
}

TEST_F(GameUITest, RecapGoesToTheHubWithTheGameClockRunning) {
    LoadHud();
    // Stands in for the stopped clock after a defeat; leaving through the recap must set it
    // running again.
    VornTime::SetTimeScale(0);
    hud.recapMenu->SetActive(true);
    ASSERT_TRUE(driver.ClickButton("Back to Hub"));
    EXPECT_EQ(world().activeScene(), "Hub");
    EXPECT_EQ(VornTime::TimeScale(), 1.0f);
    // The HUD goes with its scene and must clear its static pointer, or later code would reach a
    // destroyed object.
    EXPECT_EQ(GameUI::Instance, nullptr);
}
