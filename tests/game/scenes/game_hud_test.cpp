// The HUD inside the real "Game" scene: every row, label slot and control it expects is there,
// and the labels that read the director show its state.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui.h"
#include "game/economy/abilities.h"
#include "game/economy/ability_container.h"
#include "game/economy/loot_container.h"
#include "game/economy/stat_container.h"
#include "game/mission/enemy.h"
#include "game/mission/game_manager.h"
#include "game/mission/loot_manager.h"
#include "game/mission/spawn_manager.h"
#include "game/scenes/ability_rows.h"
#include "game/scenes/game_hud_values.h"
#include "game/ui/game_camera.h"
#include "game/ui/game_ui.h"
#include "tests/game/game_fixture.h"

namespace {

class GameHudScene : public gametest::GameFixture {
  protected:
    void LoadGame() {
        Boot();
        engine.LoadScene("Game");
        engine.Step();
        engine.Step();
        ASSERT_NE(GameUI::Instance, nullptr);
        ASSERT_NE(GameManager::Instance, nullptr);
    }
};

std::string Caption(const engine::Button* b) {
    const auto* t = b->gameObject().GetComponentInChildren<engine::Text>(true);
    return t ? t->text : std::string();
}

}  // namespace

TEST_F(GameHudScene, EveryRowSlotAndControlIsInPlace) {
    LoadGame();
    GameUI& ui = *GameUI::Instance;
    ASSERT_EQ(ui.panels.size(), 3u);
    ASSERT_EQ(ui.buttons.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Caption(ui.buttons[i]), hud_values::kTabLabels[i]);
    ASSERT_EQ(ui.currenciesText.size(), 2u);
    EXPECT_TRUE(world().HasPrefab(ui.Vfx));

    // Panel 0: one row per stat, in Stat order, each with its four slots and a button.
    const auto stats = ui.panels[0]->GetComponentsInChildren<StatContainer>(true);
    ASSERT_EQ(stats.size(), size_t(kStatCount));
    for (int s = 0; s < kStatCount; ++s) {
        EXPECT_EQ(stats[size_t(s)]->stat, Stat(s));
        // The four slots come first (the row's added blurb and next-level labels follow them).
        const auto& texts = stats[size_t(s)]->texts;
        ASSERT_GE(texts.size(), 4u) << s;
        EXPECT_EQ(texts[0]->text, kStatNames[size_t(s)]);
        EXPECT_EQ(texts[1]->gameObject().parent()->name, "BuyButton") << s;
        EXPECT_EQ(texts[2]->gameObject().name, "Level") << s;
        EXPECT_EQ(texts[3]->gameObject().name, "Value") << s;
    }
    // Panel 1: child i of the loot container is the row of kind i.
    ASSERT_EQ(ui.lootContainer->childCount(), kLootCount);
    for (int l = 0; l < kLootCount; ++l) {
        auto* row = ui.lootContainer->GetChild(l)->GetComponent<LootContainer>();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->loot, Loot(l));
        EXPECT_EQ(row->texts.size(), 4u) << l;
    }
    // Panel 2: the mission's ability rows, each with its five slots and a two-part button; the
    // shock-wave row is the HUD's shock-wave control. Shown with the research complete, so
    // every row has started.
    tower().ShockWaveUnlocked = true;
    ui.NavigateTo(2);
    engine.Step();
    const auto abilities = ui.panels[2]->GetComponentsInChildren<AbilityContainer>(true);
    const auto set = scenes::AbilityRowsOf(scenes::AbilityRowSet::Mission);
    ASSERT_EQ(abilities.size(), set.size());
    for (size_t i = 0; i < set.size(); ++i) {
        const AbilityContainer& row = *abilities[i];
        EXPECT_EQ(row.ability, set[i]) << i;
        ASSERT_NE(row.baseAbility, nullptr) << i;
        EXPECT_EQ(row.baseAbility->ability, set[i]) << i;
        EXPECT_EQ(row.texts.size(), 5u) << i;
        ASSERT_NE(row.button, nullptr) << i;
        EXPECT_EQ(row.button->gameObject().childCount(), 2) << i;
    }
    EXPECT_EQ(ui.shockWaveBtn,
              &scenes::FindAbilityRow(*ui.panels[2], Ability::ShockWave)->gameObject());

    // The time panel's children are exactly the four time buttons.
    GameManager& director = *GameManager::Instance;
    ASSERT_EQ(director.timePanel->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto* b = director.timePanel->GetChild(i)->GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(Caption(b), hud_values::kTimeLabels[size_t(i)]);
    }
    EXPECT_FALSE(director.recapMenu->activeSelf());
    EXPECT_FALSE(director.optionMenu->activeSelf());
    EXPECT_NE(world().FindObjectOfType<GameCamera>(), nullptr);
}

TEST_F(GameHudScene, WaveAndIncomingLabelsShowTheDirectorsState) {
    LoadGame();
    GameUI& ui = *GameUI::Instance;
    GameManager& director = *GameManager::Instance;
    EXPECT_EQ(ui.currentWaveText->text, std::to_string(director.currentWave));
    EXPECT_EQ(ui.enemiesRemainingText->text, std::to_string(director.Spawning().size()));
    // The director's own steps move both: each release, then the next wave once the field is
    // clear (each enemy is shot down as it arrives).
    int steps = 0;
    for (; director.currentWave == 0 && steps < 20000; ++steps) {
        if (SpawnManager* spawner = SpawnManager::Instance)
            for (Enemy* e : spawner->enemiesPool())
                if (e->isAlive) e->TakeDamage(1e30f, false);
        engine.Step();
        if (director.currentWave == 0) {
            ASSERT_EQ(ui.enemiesRemainingText->text, std::to_string(director.Spawning().size()));
        }
    }
    ASSERT_EQ(director.currentWave, 1);
    EXPECT_EQ(ui.currentWaveText->text, "1");
    EXPECT_EQ(ui.enemiesRemainingText->text, std::to_string(director.Spawning().size()));
}

TEST_F(GameHudScene, DefeatPaysDifficultyTimesWavesSurvived) {
    LoadGame();
    GameManager& director = *GameManager::Instance;
    struct Case {
        int start, wave;
        Difficulty diff;
        int32_t paid;
    };
    const Case cases[] = {
        {30, 37, Difficulty::Hard, 2800},
        {30, 30, Difficulty::Insane, 0},
        {0, 1, Difficulty::Easy, 100},
    };
    for (const Case& c : cases) {
        tower().Currencies[0] = 5;
        director.StartingWave = c.start;
        director.currentWave = c.wave;
        LootManager::Instance->RewardOnDefeat(c.diff);
        EXPECT_EQ(tower().Currencies[0], 5 + c.paid) << c.wave;
        EXPECT_EQ(GameUI::Instance->currenciesText[0]->text, std::to_string(5 + c.paid));
    }
}

TEST_F(GameHudScene, EveryShownButtonTakesItsOwnPressesClearOfTheTurningStrips) {
    LoadGame();
    GameUI& ui = *GameUI::Instance;
    GameManager& director = *GameManager::Instance;
    const float width = platform.ScreenSize().x, height = platform.ScreenSize().y;
    auto check = [&](const engine::GameObject& under, const std::string& view) -> int {
        engine.ui().Layout(platform.ScreenSize());
        int checked = 0;
        for (engine::Button* b : world().FindObjectsOfType<engine::Button>()) {
            if (!b->gameObject().IsChildOf(under)) continue;
            ++checked;
            const engine::Rect r = b->screenRect();
            const std::string what = view + ": " + b->gameObject().name;
            EXPECT_GE(r.x, GameCamera::SCREEN_SIDE_BUTTONS) << what;
            EXPECT_LE(r.xMax(), width - GameCamera::SCREEN_SIDE_BUTTONS) << what;
            EXPECT_GE(r.y, 0) << what;
            EXPECT_LE(r.yMax(), height) << what;
            const engine::GameObject* hit = engine.ui().Raycast(r.center());
            if (!hit) {
                ADD_FAILURE() << what << " takes no press";
                continue;
            }
            EXPECT_TRUE(hit == &b->gameObject() || hit->IsChildOf(b->gameObject()))
                << what << " is covered by " << hit->name;
        }
        return checked;
    };
    const engine::GameObject& hudRoot = ui.gameObject();
    for (int tab = 0; tab < int(ui.panels.size()); ++tab) {
        ui.NavigateTo(tab);
        EXPECT_GE(check(hudRoot, "tab " + std::to_string(tab)), 8);  // tabs, time, options
    }
    director.OnOption();
    ASSERT_TRUE(director.optionMenu->activeSelf());
    // Leave, keep playing, and the sound section's four steps.
    EXPECT_EQ(check(*director.optionMenu, "leave panel"), 6);
    director.OnOption();
    director.recapMenu->SetActive(true);
    EXPECT_EQ(check(*director.recapMenu, "recap"), 1);
}
