// What the "Game" scene builds for the mission: pads, templates, and the director's bindings.
#include "engine/physics/collider.h"
#include "engine/ui/ui.h"
#include "game/scenes/game_values.h"
#include "game/ui/game_ui.h"
#include "tests/game/mission/mission_fixture.h"

using MissionScene = missiontest::MissionFixture;

using GameScene = MissionScene;

// Starts a mission and checks what its code later relies on by name or by pointer: active pads
// with a collider to tap, a registered template for each prefab name held by the spawner and the
// tower, and a time panel whose children have working buttons.
TEST_F(GameScene, HoldsFivePadsEveryTemplateAndTheDirectorsPanels) {
    StartMission(0);
    int pads = 0;
    for (const auto& o : world().objects())
        if (o->name == "SpawnPoint" && o->activeInHierarchy()) {
            ++pads;
            EXPECT_NE(o->GetComponent<engine::Collider>(), nullptr) << "a target for the mine tap";
        }
    EXPECT_EQ(pads, 5);

    for (const std::string& name : spawner().enemyPrefabs)
        EXPECT_TRUE(world().HasPrefab(name)) << name;
    for (const std::string& name : {tower().projectilePrefab1, tower().projectilePrefab2})
        EXPECT_TRUE(world().HasPrefab(name)) << name;
    EXPECT_TRUE(world().HasPrefab(tower().impactParticle));

    ASSERT_NE(director().timePanel, nullptr);
    EXPECT_EQ(director().timePanel->childCount(), 4);
    for (engine::GameObject* child : director().timePanel->children()) {
        // The search includes inactive objects, so a button counts even while it is hidden.
        auto* button = child->GetComponentInChildren<engine::Button>(true);
        ASSERT_NE(button, nullptr) << "every child of the time panel carries a button";
        EXPECT_GE(button->listenerCount(), 1u);
    }
    // The HUD started first: the director found its wave label and its zoom.
    auto* zoom = GameUI::Instance->currentWaveText->GetComponent<engine::Animator>();
    ASSERT_NE(zoom, nullptr);
    // Exactly one play: starting the mission zooms the wave label once, and a second start of the
    // animation would show here.
    EXPECT_EQ(zoom->playCount("Zoom"), 1);
}
