// Floating combat text: the pool grows only when all entries are in use, entries switch between
// number and icon, and markers run on engine time.
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "game/feedback/combat_text_manager.h"
#include "game/progress/vorn_time.h"
#include "tests/game/ui/hud_fixture.h"

using hudtest::HudFixture;

namespace {
// Follows a marker through its life: Show takes the first free pool entry or adds one, each engine
// step moves and turns it, and once its duration has run out the entry is hidden and free again.
// Both forms of Show, text and icon, draw on the same pool, so an entry may switch roles between
// uses. The tests step the engine to free entries before asking for reuse.
const engine::Color kRed{1, 0, 0, 1};
// Looks at the object's own switch, so a hidden parent makes no difference.
bool Shown(const engine::Component* c) {
    return c->gameObject().activeSelf();
}
}  // namespace

using CombatTextManagerTest = HudFixture;

TEST_F(CombatTextManagerTest, PoolGrowsForMarkersInUseAndReusesFreeEntriesInListOrder) {
    LoadHud();
    CombatTextManager& m = *CombatTextManager::Instance;
    ASSERT_EQ(&m, hud.combatTextManager);
    EXPECT_TRUE(m.combatTexts().empty());
    for (int i = 0; i < 3; ++i) m.Show("12", 32, m.mainColor, {0, 1, 0}, {0, 3, 0}, 0.5f);
    ASSERT_EQ(m.combatTexts().size(), 3u);
    // Remembers the objects, to prove later that reuse keeps them and their order.
    std::vector<engine::GameObject*> objects;
    for (const CombatText& e : m.combatTexts()) {
        EXPECT_TRUE(e.isActive);
        EXPECT_TRUE(e.go->activeSelf());
        EXPECT_EQ(e.go->parent(), m.combatTextContainer);
        objects.push_back(e.go);
    }

    // Half a second is 30 steps; rounding can leave the marker up at that point, so one more step
    // is run.
    engine.RunSteps(31);
    for (const CombatText& e : m.combatTexts()) {
        EXPECT_FALSE(e.isActive);
        EXPECT_FALSE(e.go->activeSelf());
    }
    // Counted after the pool has grown, so that two further markers must leave the number
    // unchanged.
    const size_t before = world().objectCount();
    m.Show("1", 32, m.mainColor, {0, 0, 0}, {0, 0, 0}, 0.5f);
    m.Show("2", 32, m.mainColor, {0, 0, 0}, {0, 0, 0}, 0.5f);
    ASSERT_EQ(m.combatTexts().size(), 3u);
    EXPECT_TRUE(m.combatTexts()[0].isActive);
    EXPECT_TRUE(m.combatTexts()[1].isActive);
    EXPECT_FALSE(m.combatTexts()[2].isActive);
    EXPECT_EQ(m.combatTexts()[0].txt->text, "1");
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(m.combatTexts()[i].go, objects[i]);
    EXPECT_EQ(world().objectCount(), before);
}

TEST_F(CombatTextManagerTest, ZeroDurationHidesOnTheNextStepAfterMovingInIt) {
    LoadHud();
    CombatTextManager& m = *CombatTextManager::Instance;
    m.Show("7", 32, kRed, {1, 2, 3}, {0, 3, 0}, 0);
    const CombatText& e = m.combatTexts()[0];
    engine.Step();
    EXPECT_FALSE(e.isActive);
    EXPECT_FALSE(e.go->activeSelf());
    const float dt = world().time().deltaTime;
    // The entry still moves in the step that hides it: from height 2 at speed 3, it ends at 2 + 3
    // * dt.
    EXPECT_NEAR(e.go->transform.position().y, 2 + 3 * dt, 1e-6f);
}

TEST_F(CombatTextManagerTest, ReusedEntryShowsOnlyTheTextOrOnlyTheIcon) {
    LoadHud();
    CombatTextManager& m = *CombatTextManager::Instance;
    m.Show("99", 40, kRed, {0, 0, 0}, {0, 0, 0}, 0);
    // Frees the only entry, so the icon has to reuse the one that just showed "99".
    engine.Step();
    m.Show("key", {0, 4, 0}, {0, 1, 0}, 0);
    ASSERT_EQ(m.combatTexts().size(), 1u);
    const CombatText& e = m.combatTexts()[0];
    EXPECT_FALSE(Shown(e.txt));
    EXPECT_TRUE(Shown(e.lootImage));
    EXPECT_EQ(e.lootImage->icon, "key");
    EXPECT_EQ(e.go->transform.position(), engine::Vec3(0, 4, 0));
    engine.Step();
    m.Show("5", 32, m.mainColor, {0, 0, 0}, {0, 0, 0}, 0);
    EXPECT_TRUE(Shown(e.txt));
    EXPECT_FALSE(Shown(e.lootImage));
    EXPECT_EQ(e.txt->text, "5");
    EXPECT_EQ(e.txt->fontSize, 32);
    EXPECT_EQ(e.txt->color, m.mainColor);
}

TEST_F(CombatTextManagerTest, MarkersRiseAndExpireOnEngineTimeWhileTheGameClockStands) {
    LoadHud();
    // Stops the game clock, on which the markers must not depend.
    VornTime::SetTimeScale(0);
    CombatTextManager& m = *CombatTextManager::Instance;
    m.Show("3", 32, m.mainColor, {0, 0, 0}, {0, 3, 0}, 0.5f);
    const CombatText& e = m.combatTexts()[0];
    engine.RunSteps(30);  // 0.5 s up to rounding: still shown
    EXPECT_TRUE(e.isActive);
    engine.Step();
    EXPECT_FALSE(e.isActive);
    // 31 steps at speed 3 and 60 steps a second make a rise of about 1.55.
    EXPECT_NEAR(e.go->transform.position().y, 31 * 3 * world().time().deltaTime, 1e-4f);
}

TEST_F(CombatTextManagerTest, MarkersFaceTheCamera) {
    LoadHud();
    CombatTextManager& m = *CombatTextManager::Instance;
    m.Show("8", 32, m.mainColor, {5, 1, 5}, {}, 1);
    engine.Step();
    const engine::GameObject& go = *m.combatTexts()[0].go;
    const engine::Vec3 view =
        glm::normalize(go.transform.position() - camera->transform.position());
    // A dot product of 1 means that the marker's forward axis points along the line from the
    // camera to the marker, away from the viewer.
    EXPECT_NEAR(glm::dot(go.transform.forward(), view), 1.0f, 1e-5f);
}
