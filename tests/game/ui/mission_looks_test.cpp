// What the player sees of a mission beyond the HUD's labels: the framing of the field, the
// enemies' shapes, walks and health bars, the hit flash and shake, the wave banner, the
// marks of the chosen tab and speed, the tower's fall and the recap's summary.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui.h"
#include "game/economy/abilities.h"
#include "game/economy/ability_manager.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/pop_up_manager.h"
#include "game/scenes/game_values.h"
#include "game/ui/game_camera.h"
#include "game/ui/mission_looks.h"
#include "game/ui/row_looks.h"
#include "tests/game/mission/mission_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The helpers look objects up by name at each call, so they see the world as it is at that moment
// and need a mission that has been started.
class MissionLooks : public missiontest::MissionFixture {
  protected:
    engine::Camera& Camera() { return *engine::Camera::Main(world()); }
    // Projects a world point to UI pixels, so that it can be compared with what RectOf returns.
    // The viewport's y grows upwards and the UI's downwards, hence the flip: at 1280x720 the
    // viewport point (0.5, 0.25) becomes (640, 540).
    Vec2 Screen(const Vec3& p) {
        const Vec3 v = Camera().WorldToViewportPoint(p);
        const Vec2 size = engine.ui().screenSize();
        return {v.x * size.x, (1 - v.y) * size.y};
    }
    // A name that is not found fails the test but returns an empty rect, so the remaining checks
    // still run. The rect is the one from the last layout; after a change of size or a new widget,
    // lay out before asking.
    engine::Rect RectOf(const char* name) {
        GameObject* o = world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<engine::RectTransform>()->screenRect() : engine::Rect{};
    }
    // Returns the live component, so a reference kept by a test shows the text as later steps
    // change it. Copy the string to compare before and after.
    engine::Text& Label(const char* name) {
        GameObject* o = world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<engine::Text>();
    }
    // False for an object that is switched off, one below a switched-off parent, and one that does
    // not exist at all.
    bool Shown(const char* name) {
        GameObject* o = world().Find(name);
        return o && o->activeInHierarchy();
    }
    // Steps until the world's time has advanced by the given seconds, rather than for a fixed
    // number of steps.
    void StepSeconds(double s) {
        // The loop stops a hair before this end, because the summed step times may round to just
        // below it and would otherwise cost one step more.
        const double end = world().time().time + s;
        while (world().time().time < end - 1e-9) engine.Step();
    }
};

// Points on the edge count as inside.
bool Inside(const engine::Rect& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}
// The comparisons are strict, so rects that merely share an edge do not overlap: a panel ending at
// x = 300 and an area starting at x = 300 are fine side by side.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// At every window size the range ring at level 0 lies in the part of the screen that the
// panels leave free, and at 1280x720 the tower and the smallest enemy are big enough to read.
class MissionFraming : public MissionLooks, public ::testing::WithParamInterface<Vec2> {};

TEST_P(MissionFraming, TheRangeRingFitsTheFreePartAndThingsReadLargeEnough) {
    const Vec2 size = GetParam();
    // The size is set before the mission starts, so the scene comes up in a window of this size.
    platform.SetScreenSize(size);
    StartMission();
    engine.Step();
    // The layout gives the panels their rects at this size, and the step after it lets whatever
    // depends on those rects follow before anything is measured.
    engine.ui().Layout(size);
    engine.Step();
    const engine::Rect area = RectOf("FieldArea");
    // Asserted first because an area of no size would make the overlap checks below say nothing.
    ASSERT_GT(area.width, 100);
    for (const char* widget : {"UpgradeMenu", "TimePanel", "OptionButton", "Currencies",
                               "HitpointFrame", "WavePanel", "EnemiesPanel"})
        EXPECT_FALSE(Overlap(area, RectOf(widget))) << widget;
    // The range at level 0. The upgrade row, tested further down, previews 12.75 for level 1 and
    // 13 for level 2.
    const float range = 12.5f;
    // One point every 15 degrees on the ground, all the way round, since the ring may leave the
    // area on any one side while the others still fit.
    for (int i = 0; i < 24; ++i) {
        const float a = 6.2831853f * float(i) / 24;
        const Vec2 p = Screen({range * std::sin(a), 0, range * std::cos(a)});
        EXPECT_TRUE(Inside(area, p)) << "ring point " << i << " at " << p.x << "," << p.y;
    }
    // The minimum sizes in pixels are stated for this window alone; the other sizes have been
    // checked for framing and end here.
    if (size != Vec2(1280, 720)) return;
    const float h = tower().GetTowerHeight();
    EXPECT_GE(glm::length(Screen({0, h, 0}) - Screen({0, 0, 0})), 30) << "tower height";
    // The narrowest kind, across, at the far side of the ring, where it faces the camera.
    float smallest = 1e9f;
    for (const auto& t : game_values::kEnemies) {
        GameObject* e =
            world().Instantiate(std::string(t.prefab), {0, 0, range}, engine::kIdentity);
        ASSERT_NE(e, nullptr);
        const GameObject* body = e->FindChild("Body");
        const auto& b = body->GetComponent<engine::MeshFilter>()->mesh->bounds;
        // The mesh bounds are in the mesh's own units; the body's world scale, which includes that
        // of its parents, turns them into world units. Bounds 0.5 wide at a scale of 2 are 1 unit
        // across.
        const float across = b.size.x * body->transform.lossyScale().x;
        // Both points lie at the same depth and differ only in x by the enemy's width, so their
        // distance on screen is that width in pixels.
        smallest =
            std::min(smallest, glm::length(Screen({across, 0, range}) - Screen({0, 0, range})));
        e->SetActive(false);
    }
    EXPECT_GE(smallest, 24) << "smallest enemy across, in pixels";
}

// Phones (390x844 and 844x390 at a device scale of 3) and a tablet (820x1180 at 2) in pixels.
INSTANTIATE_TEST_SUITE_P(Sizes, MissionFraming,
                         ::testing::Values(Vec2(1280, 720), Vec2(1920, 1080), Vec2(1024, 600),
                                           Vec2(3840, 2160), Vec2(600, 900), Vec2(1170, 2532),
                                           Vec2(2532, 1170), Vec2(1640, 2360)),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the sizes are cast to whole numbers to keep a decimal point out:
                             // 1280x720.
                             return std::to_string(int(info.param.x)) + "x" +
                                    std::to_string(int(info.param.y));
                         });

TEST_F(MissionLooks, EveryKindHasItsOwnShapeAndWalksOnlyWhileTheClockRuns) {
    StartMission();
    StopDirector();
    // A set keeps one of several equal entries, so it ends up as large as the list of kinds only
    // if no two are alike. The triangle count tells apart meshes that fill the same box.
    std::set<std::tuple<size_t, float, float, float>> shapes;
    for (const auto& t : game_values::kEnemies) {
        GameObject* e = world().Instantiate(std::string(t.prefab), {0, 0, 8}, engine::kIdentity);
        ASSERT_NE(e, nullptr);
        const auto& mesh = *e->FindChild("Body")->GetComponent<engine::MeshFilter>()->mesh;
        const Vec3 s = mesh.bounds.size;
        shapes.insert({mesh.triangleCount(), s.x, s.y, s.z});
        e->SetActive(false);
    }
    EXPECT_EQ(shapes.size(), game_values::kEnemies.size()) << "two kinds share a shape";

    Enemy& e = PlaceEnemy({0, 0, 10}, 100);
    GameObject& body = *e.gameObject().FindChild("Body");
    // Headless (no frames are ever drawn) the walk costs nothing and moves nothing.
    const float rest = body.transform.localPosition.y;
    // This loop does the same as the one after it, PrepareFrame included, so that the platform's
    // drawsFrames is the only thing that can explain the difference.
    for (int i = 0; i < 12; ++i) {
        engine.Step();
        engine.PrepareFrame();
    }
    EXPECT_EQ(body.transform.localPosition.y, rest) << "a walk without frames";

    // In a window it moves once per drawn frame, by the game time since the last one.
    platform.drawsFrames = true;
    // Counts distinct heights over 12 frames: a body that stood still would leave a single entry.
    std::set<float> heights;
    for (int i = 0; i < 12; ++i) {
        engine.Step();
        engine.PrepareFrame();
        heights.insert(body.transform.localPosition.y);
    }
    EXPECT_GT(heights.size(), 4u) << "the body bobs as it walks";
    const float between = body.transform.localPosition.y;
    engine.Step();
    EXPECT_EQ(body.transform.localPosition.y, between) << "a step alone draws no frame";
    // The step just above ran game time that no frame has shown yet, so the first frame after
    // pausing may still move the body. The height to compare with is therefore taken after that
    // frame, not before it.
    VornTime::SetTimeScale(0);
    engine.Step();
    engine.PrepareFrame();
    const float still = body.transform.localPosition.y;
    for (int i = 0; i < 10; ++i) {
        engine.Step();
        engine.PrepareFrame();
    }
    EXPECT_EQ(body.transform.localPosition.y, still) << "no walk while paused";
}

TEST_F(MissionLooks, AHealthBarShowsOnlyWhileAnEnemyIsHurtAndTellsHowMuchIsLeft) {
    StartMission();
    StopDirector();
    // The last argument is the enemy's health: 10 here, which the fill below is measured against.
    Enemy& e = PlaceEnemy({0, 0, 10}, 1e9f, 10);
    engine.Step();
    GameObject& bar = *e.gameObject().FindChild("HealthBar");
    EXPECT_FALSE(bar.activeSelf()) << "hidden at full health";
    e.TakeDamage(4, false);
    engine.Step();
    ASSERT_TRUE(bar.activeSelf());
    // 10 health less 4 damage leaves 6 of 10, a fill of 0.6.
    EXPECT_NEAR(bar.FindChild("Fill")->GetComponent<engine::Image>()->fillAmount, 0.6f, 1e-5f);
    EXPECT_TRUE(bar.FindChild("Fill")->GetComponent<engine::Image>()->worldSpace);
    // Only 6 health is left, so 10 damage is more than enough to kill.
    e.TakeDamage(10, false);  // killed: switched off with its bar
    engine.Step();
    EXPECT_FALSE(bar.activeInHierarchy());
    // Relaunched from the pool at full health: hidden again.
    Enemy& again = PlaceEnemy({0, 0, 10}, 1e9f, 30);
    engine.Step();
    EXPECT_FALSE(again.gameObject().FindChild("HealthBar")->activeSelf());
}

TEST_F(MissionLooks, AHitFlashesTheTowerAndShakesTheCameraForAMoment) {
    StartMission();
    StopDirector();
    engine.Step();
    TowerGlow& glow = *world().FindObjectOfType<TowerGlow>();
    // Position and colour are copied before the hit as the state that both must return to. The
    // step before this has let the camera take its place.
    const Vec3 placed = Camera().transform().position();
    const engine::Vec4 calm = glow.GetComponent<engine::MeshRenderer>()->color;
    tower().TakeDamage(1);
    engine.Step();
    engine.Step();
    EXPECT_EQ(glow.hitsSeen(), 1);
    EXPECT_GT(glow.GetComponent<engine::MeshRenderer>()->color.w, calm.w) << "flash";
    EXPECT_GT(glm::length(Camera().transform().position() - placed), 1e-3f) << "shake";
    // Half a second has to be enough for both effects to end. The colour must be back exactly,
    // while the camera's position is allowed a rounding error.
    StepSeconds(0.5);
    EXPECT_EQ(glow.GetComponent<engine::MeshRenderer>()->color, calm);
    EXPECT_LT(glm::length(Camera().transform().position() - placed), 1e-4f);
}

// The start wave decides the wording: 0 is an ordinary beginning, 10 a start from a checkpoint.
struct BannerCase {
    int startWave;
    const char* text;
};
class MissionBanner : public MissionLooks, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(MissionBanner, TheFirstWaveIsAnnouncedForAMomentAndACheckpointSaysSo) {
    StartMission(GetParam().startWave);
    engine.Step();
    ASSERT_TRUE(Shown("WaveBanner"));
    EXPECT_EQ(Label("WaveBanner").text, GetParam().text);
    StepSeconds(2);
    EXPECT_FALSE(Shown("WaveBanner"));
}

INSTANTIATE_TEST_SUITE_P(Starts, MissionBanner,
                         ::testing::Values(BannerCase{0, "Wave 0"},
                                           BannerCase{10, "Starting at wave 10"}));

TEST_F(MissionLooks, TheOpenTabAndTheChosenSpeedAreMarkedAndPauseSaysPaused) {
    StartMission();
    engine.Step();
    // Both tabs have a child of this name, so this only shows that some tab is marked. The checks
    // after the click go through each tab to tell which.
    EXPECT_TRUE(Shown("OpenMark"));
    ASSERT_TRUE(driver.ClickButton("Loot"));
    engine.Step();
    GameObject* loot = world().Find("LootTab");
    GameObject* upgrades = world().Find("UpgradesTab");
    ASSERT_TRUE(loot && upgrades);
    EXPECT_TRUE(loot->FindChild("OpenMark")->activeSelf());
    EXPECT_FALSE(upgrades->FindChild("OpenMark")->activeSelf());
    EXPECT_NE(loot->GetComponent<engine::Image>()->color,
              upgrades->GetComponent<engine::Image>()->color);

    EXPECT_FALSE(Shown("PausedLabel"));
    // ClickButton goes by the caption and Find by the object's name: "||" is PauseButton and "x2"
    // is Speed2Button.
    ASSERT_TRUE(driver.ClickButton("||"));
    engine.Step();
    EXPECT_TRUE(Shown("PausedLabel"));
    const auto colour = [&](const char* b) {
        return world().Find(b)->GetComponent<engine::Image>()->color;
    };
    // The colour of a chosen button is learnt from the pause button while paused, not written down
    // here, so a new palette does not break the test. The same colour must then move to the x2
    // button and leave this one.
    const engine::Color chosen = colour("PauseButton");
    EXPECT_NE(chosen, colour("Speed1Button"));
    ASSERT_TRUE(driver.ClickButton("x2"));
    engine.Step();
    EXPECT_FALSE(Shown("PausedLabel"));
    EXPECT_EQ(colour("Speed2Button"), chosen);
    EXPECT_NE(colour("PauseButton"), chosen);
}

// The mission runs at wave 5, so an earlier best of 0 is beaten and one of 50 is not.
struct FallCase {
    int highestBefore;
    bool newBest;
};
class MissionFall : public MissionLooks, public ::testing::WithParamInterface<FallCase> {};

TEST_P(MissionFall, TheFallExplodesBehindTheRecapWhichSaysWhatTheMissionDid) {
    engine.render().SetParticlesSimulated(true);  // as where frames are drawn
    // Boot and LoadMission are called separately so that the earlier best can be set between them,
    // before the mission begins.
    Boot();
    tower().HighestWaveCompleted = GetParam().highestBefore;
    LoadMission(5);
    StopDirector();
    // With the director stopped nothing else adds to the record, so the recap must show exactly
    // these numbers.
    director().record.kills = 7;
    director().record.lootDropped = 2;
    TowerFall& fall = *world().FindObjectOfType<TowerFall>();
    EXPECT_FALSE(fall.exploded());
    // The death is reported by hand instead of waiting for enemies to bring the tower down.
    tower().Hitpoint = -1;
    director().OnTowerDeath();
    engine.Step();
    engine.Step();
    ASSERT_TRUE(Shown("RecapMenu"));
    EXPECT_TRUE(fall.exploded());
    EXPECT_GT(fall.GetComponent<engine::ParticleSystem>()->particleCount(), 0)
        << "the blast runs on engine time while the game clock stands still";
    // The mission began at wave 5 and the stopped director never moved on, so both ends of the
    // range are 5.
    EXPECT_EQ(Label("RecapWaves").text, "Waves 5 \u2192 5");
    EXPECT_EQ(Label("RecapKills").text, "Kills: 7");
    EXPECT_EQ(Label("RecapLoot").text, "Loot collected: 2");
    EXPECT_EQ(Label("RecapPaid").text,
              "Bitcoin paid: " + std::to_string(director().record.defeatReward));
    EXPECT_EQ(Shown("RecapBest"), GetParam().newBest);
}

INSTANTIATE_TEST_SUITE_P(Records, MissionFall,
                         ::testing::Values(FallCase{0, true}, FallCase{50, false}));

// The recap says where the next mission starts and why, so the jump to a checkpoint is no
// surprise.
TEST_F(MissionLooks, TheRecapSaysWhereTheNextMissionStarts) {
    // The message follows from the start wave and the checkpoint held at the end: 0 then 10 means
    // a checkpoint was reached, 10 then 10 that the old one stands, and 0 then 0 that there is
    // none yet.
    struct Case {
        int start, checkpointAfter;
        const char* says;
    };
    const Case cases[] = {
        {0, 10,
         "You reached wave 10: your next missions start there (every tenth wave is a "
         "checkpoint)."},
        {10, 10, "Your next mission starts at wave 10 again, your checkpoint."},
        {0, 0, "Reach wave 10 and your next missions start there."},
    };
    // The game boots once; each case then loads a mission of its own, so no recap is carried over
    // from the case before.
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        LoadMission(c.start);
        StopDirector();
        tower().StartingLevel = c.checkpointAfter;  // as the director sets it at wave 10
        tower().Hitpoint = -1;
        director().OnTowerDeath();
        engine.Step();
        engine.Step();
        ASSERT_TRUE(Shown("RecapMenu"));
        EXPECT_EQ(Label("RecapCheckpoint").text, c.says);
    }
}

}  // namespace

namespace {

// An upgrade the player cannot afford looks unavailable, yet pressing it still refuses with
// the pop-up; the row previews the next level's value.
TEST_F(MissionLooks, AnUnaffordableUpgradeLooksUnavailableAndTheRowPreviewsTheNextLevel) {
    StartMission();
    StopDirector();
    // A reference into the tower's own purse: assigning to it changes what the player has, and the
    // row shows it after the next step.
    int& bitcoin = tower().Currencies[Index(Currency::Bitcoin)];
    // The first level costs 75, so this is one short and the 75 set further down is exactly
    // enough.
    bitcoin = 74;
    engine.Step();
    GameObject& row = *world().Find("StatRow_Range");
    engine::Image& button = *row.FindChild("BuyButton")->GetComponent<engine::Image>();
    engine::Text& price =
        *row.FindChild("BuyButton")->FindChild("Label")->GetComponent<engine::Text>();
    engine::Text& next = *row.FindChild("Next")->GetComponent<engine::Text>();
    // Copies, since the components change with the purse. They are the looks the row must return
    // to once the money is spent.
    const engine::Color dimmed = button.color;
    const engine::Color red = price.color;
    EXPECT_EQ(next.text, "\u2192 12.75");
    bitcoin = 75;
    engine.Step();
    EXPECT_GT(button.color.g, dimmed.g) << "affordable: full colour";
    EXPECT_NE(price.color, red);
    // The row's tab is opened first so that the click can land on its button.
    ASSERT_TRUE(driver.ClickButton("Upgrades"));
    ASSERT_TRUE(driver.Click(row.FindChild("BuyButton")));
    engine.Step();
    // The purchase took all 75, which brings the row back to its unaffordable look, now with level
    // 2 as the preview.
    EXPECT_EQ(tower().TowerStats[Index(Stat::Range)], 1);
    EXPECT_EQ(next.text, "\u2192 13");
    EXPECT_EQ(button.color, dimmed) << "0 Bitcoin left";
    EXPECT_EQ(price.color, red);
    // Still pressable: the row's own refusal.
    ASSERT_TRUE(driver.Click(row.FindChild("BuyButton")));
    EXPECT_TRUE(PopUpManager::Instance->shown());
    EXPECT_EQ(tower().TowerStats[Index(Stat::Range)], 1);
}

}  // namespace

namespace {

// The crowd at the tower: each arrival takes the free place nearest its end point, no two
// places are close, a freed place is taken again, and a tower that grows moves the rings out.
TEST_F(MissionLooks, TheWallCrowdGivesEachArrivalAPlaceOfItsOwn) {
    StartMission();
    WallCrowd& crowd = *world().FindObjectOfType<WallCrowd>();
    const Vec3 end(0, 0, 1.3f);
    // Take returns a number for the place, not a position; PlaceAt turns it into a point.
    const int first = crowd.Take(end);
    ASSERT_GE(first, 0);
    EXPECT_LT(glm::length(crowd.PlaceAt(first) - end), crowd.spacing);
    std::vector<int> places{first};
    // All 40 ask for the same end point, so they can only be served by spreading out from it.
    for (int i = 1; i < 40; ++i) places.push_back(crowd.Take(end));
    // The closest two places may be is set by the smaller of the gap along a row and the gap
    // between rows, with a tenth of slack.
    const float apart = 0.9f * std::min(crowd.spacing, crowd.rowGap);
    for (size_t i = 0; i < places.size(); ++i) {
        ASSERT_GE(places[i], 0);
        for (size_t j = i + 1; j < places.size(); ++j)
            EXPECT_GE(glm::length(crowd.PlaceAt(places[i]) - crowd.PlaceAt(places[j])), apart)
                << i << " and " << j;
    }
    EXPECT_EQ(crowd.taken(), 40);
    crowd.Release(first);
    // The other 39 places are still held, so the one just freed is again the nearest that is free.
    EXPECT_EQ(crowd.Take(end), first) << "the nearest place again";
    // A held number stays valid while the point it stands for moves. The end point goes from 1.3
    // to 2.3 from the axis, so this place must also lie 1 further out; whoever holds a number has
    // to ask for its position again.
    const Vec3 before = crowd.PlaceAt(places[5]);
    ASSERT_GE(crowd.Take({0, 0, 2.3f}), 0) << "a grown tower's arrival";
    EXPECT_NEAR(glm::length(crowd.PlaceAt(places[5])), glm::length(before) + 1, 1e-4f);
    // A full crowd has no place for more until one leaves.
    while (crowd.taken() < WallCrowd::kMaxPlaces) ASSERT_GE(crowd.Take(end), 0);
    // -1 means there is no free place, so callers must check the result before using it as a
    // number.
    EXPECT_EQ(crowd.Take(end), -1);
    crowd.Release(places[7]);
    crowd.Release(places[7]);  // twice is harmless
    // The second release of the same place must not lower the count again.
    EXPECT_EQ(crowd.taken(), WallCrowd::kMaxPlaces - 1);
    // One place is free in the whole crowd, so it has to be this one.
    EXPECT_EQ(crowd.Take(end), places[7]);
}

// Unsold loot that would pay for an upgrade the Bitcoin alone cannot: a mark on the Loot tab,
// gone once the loot is sold (or the Bitcoin alone would do).
TEST_F(MissionLooks, TheLootTabIsMarkedWhileItsStockWouldPayForAnUpgrade) {
    StartMission();
    StopDirector();
    int32_t& bitcoin = tower().Currencies[Index(Currency::Bitcoin)];
    int32_t& emails = tower().Loots[size_t(Index(Loot::Emails))];
    // Price and sale value are read from the game, so the cases stay exactly at the limit when the
    // balance changes.
    const int price = StatsHelper::Instance->GetPrice(0);
    const int unit = StatsHelper::Instance->GetLootPricePerUnit(Loot::Emails);
    struct Case {
        int32_t bitcoin, emails;
        bool marked;
    };
    // With a price of 75 and 5 for an email, say, 70 Bitcoin and one email make 75 and the tab is
    // marked; 69 and one email make 74 and it is not. At 75 the mark is off however many emails
    // are in stock.
    const Case cases[] = {
        {0, 0, false},                 // nothing to sell
        {price - unit, 1, true},       // one email makes up the price
        {price - unit - 1, 1, false},  // one short
        {price, 5, false},             // the Bitcoin alone pays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bitcoin) + " Bitcoin, " + std::to_string(c.emails));
        bitcoin = c.bitcoin;
        emails = c.emails;
        engine.Step();
        EXPECT_EQ(Shown("SellMark"), c.marked);
    }
    // The last case left the mark off, so the marked state is set up again before the sale.
    bitcoin = price - unit;
    emails = 1;
    engine.Step();
    ASSERT_TRUE(Shown("SellMark"));
    ASSERT_TRUE(driver.ClickButton("Loot"));
    ASSERT_TRUE(driver.Click(world().Find("LootRow_Emails")->FindChild("SellButton")));
    engine.Step();
    EXPECT_EQ(emails, 0);
    EXPECT_FALSE(Shown("SellMark"));
}

// The next-level labels say what the next level gives now: while the morale boost runs, with
// the boost; once it ends, without.
TEST_F(MissionLooks, TheNextLevelLabelsFollowABoost) {
    StartMission();
    StopDirector();
    // Enough to pay for casting the boost below, so money plays no part in this test.
    tower().Currencies[Index(Currency::Bitcoin)] = 1000000;
    engine.Step();
    engine::Text& attack =
        *world().Find("StatRow_Attack")->FindChild("Next")->GetComponent<engine::Text>();
    engine::Text& speed =
        *world().Find("StatRow_Speed")->FindChild("Next")->GetComponent<engine::Text>();
    const StatsHelper& stats = *StatsHelper::Instance;
    const BaseAbility& morale = *AbilityManager::Instance->Get(Ability::BoostMorale);
    // Works out the expected label at the moment of the call, so the same expression gives the
    // plain value before the cast and the boosted one during it. Level 1 is the next level because
    // nothing has been bought.
    const auto next = [&](Stat s) {
        return "\u2192 " + StatsHelper::ToReadable(stats.GetStatValue(s, 1));
    };
    // Copies of the strings, because the labels themselves are about to change.
    const std::string attackPlain = attack.text, speedPlain = speed.text;
    EXPECT_EQ(attackPlain, next(Stat::Attack));
    ASSERT_TRUE(driver.ClickButton("Abilities"));
    ASSERT_TRUE(driver.Click(world().Find("AbilityRow_BoostMorale")->FindChild("CastButton")));
    ASSERT_TRUE(driver.ClickButton("Upgrades"));
    engine.Step();
    ASSERT_TRUE(morale.AbilityActive());
    EXPECT_EQ(attack.text, next(Stat::Attack));
    // Without this check the comparison above would also pass if the boost changed nothing.
    EXPECT_NE(attack.text, attackPlain) << "the boost raises the next level's attack too";
    EXPECT_EQ(speed.text, next(Stat::Speed));
    EXPECT_NE(speed.text, speedPlain);
    // The length is read from the ability itself, with a second on top so that the boost has
    // surely ended.
    StepSeconds(double(morale.duration) + 1);
    ASSERT_FALSE(morale.AbilityActive());
    EXPECT_EQ(attack.text, attackPlain);
    EXPECT_EQ(speed.text, speedPlain);
}

TEST_F(MissionLooks, AnAbilityThePlayerCannotPayForLooksUnavailable) {
    StartMission();
    StopDirector();
    int& bitcoin = tower().Currencies[Index(Currency::Bitcoin)];
    bitcoin = 0;
    ASSERT_TRUE(driver.ClickButton("Abilities"));
    engine.Step();
    GameObject& button = *world().Find("AbilityRow_LandMine")->FindChild("CastButton");
    engine::Text& price =
        *button.FindChild("Price")->FindChild("PriceText")->GetComponent<engine::Text>();
    // Both looks are copied while the purse is empty, then compared with a full one.
    const engine::Color dimmed = button.GetComponent<engine::Image>()->color;
    const engine::Color red = price.color;
    bitcoin = 1000000;
    engine.Step();
    EXPECT_GT(button.GetComponent<engine::Image>()->color.g, dimmed.g);
    EXPECT_NE(price.color, red);
    // A video costs nothing, but with no advert service here none can be shown: dimmed too.
    bitcoin = 0;
    engine.Step();
    // The colour must be exactly the one seen at the start, so the look follows the purse in both
    // directions.
    EXPECT_EQ(button.GetComponent<engine::Image>()->color, dimmed);
    EXPECT_FALSE(world()
                     .Find("AbilityRow_RewardedAdBitcoin")
                     ->GetComponent<AbilityAffordLook>()
                     ->affordable());
}

}  // namespace

namespace {

// Every button shows its press: a ripple on the button, its own copy per press, gone 2 s later.
TEST_F(MissionLooks, APressShowsARippleOnTheButtonForTwoSeconds) {
    StartMission();
    // Counts only live ripples: an object marked for destruction can still be in the world's list.
    const auto ripples = [&] {
        int n = 0;
        for (const auto& o : world().objects())
            if (o->name == "ButtonBurst" && !o->destroyRequested()) ++n;
        return n;
    };
    ASSERT_EQ(ripples(), 0);
    GameObject& tab = *world().Find("LootTab");
    ASSERT_TRUE(driver.ClickButton("Loot"));
    engine.Step();
    ASSERT_EQ(ripples(), 1);
    GameObject* ring = world().Find("ButtonBurst")->FindChild("Ring");
    // The ring was created after the last layout, so its rect means nothing until the UI is laid
    // out again.
    engine.ui().Layout(engine.ui().screenSize());
    const Vec2 at = ring->GetComponent<engine::RectTransform>()->screenRect().center();
    const Vec2 centre = tab.GetComponent<engine::RectTransform>()->screenRect().center();
    EXPECT_LT(glm::length(at - centre), 1.0f) << "on the button";
    // The ring lies over the button, and as a raycast target it could catch the presses meant for
    // it.
    EXPECT_FALSE(ring->GetComponent<engine::Image>()->raycastTarget);
    StepSeconds(1);
    ASSERT_TRUE(driver.ClickButton("Loot"));
    EXPECT_EQ(ripples(), 2) << "each press its own";
    // The first ripple is now a little over 2 s old and must be gone, while the second is at about
    // 1.05 s and stays. The same wait once more takes the second past 2 s.
    StepSeconds(1.05);
    EXPECT_EQ(ripples(), 1);
    StepSeconds(1.05);
    EXPECT_EQ(ripples(), 0);

    // A button whose press hides it (the leave dialog's answer) ripples where it was drawn.
    ASSERT_TRUE(driver.ClickButton("Options"));
    engine.Step();
    GameObject& keep = *world().Find("CancelLeaveButton");
    // Read before the press, since the press hides the button and its position could not be relied
    // on afterwards.
    const Vec2 keepAt = keep.GetComponent<engine::RectTransform>()->screenRect().center();
    ASSERT_TRUE(driver.ClickButton("Keep Playing"));
    engine.Step();
    ASSERT_FALSE(keep.activeInHierarchy());
    // The press on Options has left a ripple that is still alive, so the loop does not stop at the
    // first match but keeps the last one in the list.
    GameObject* last = nullptr;
    for (const auto& o : world().objects())
        if (o->name == "ButtonBurst" && !o->destroyRequested()) last = o.get();
    ASSERT_NE(last, nullptr);
    engine.ui().Layout(engine.ui().screenSize());
    const Vec2 burst =
        last->FindChild("Ring")->GetComponent<engine::RectTransform>()->screenRect().center();
    EXPECT_LT(glm::length(burst - keepAt), 1.0f) << "where the answer was, not the corner";
}

}  // namespace
