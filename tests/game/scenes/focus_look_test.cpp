// Pictures of the focus ring for a person to look at: on a hub station from the overview, on
// a button of the open tower menu, on a pop-up's button and on the title screen's column, each
// reached by keys. Runs only when FD_FOCUS_SHOT names the first PNG; the others add
// ".menu.png", ".popup.png", ".title.png", ".mission.png" (a HUD button in a mission) and
// ".mine.png" (a spawn pad while a mine waits to be placed).
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/runtime/engine.h"
#include "engine/ui/ui_system.h"
#include "game/mission/use_land_mine.h"
#include "game/scenes/scenes.h"
#include "tests/game/look_window.h"

namespace {

TEST(FocusLook, PicturesOfTheRingOnAStationAButtonAndPlay) {
    gametest::RunLook(
        "FD_FOCUS_SHOT", 1280, 720,
        [](engine::Platform& platform, const std::string& path, const gametest::LookShot& shot) {
            engine::Engine engine(platform, 7);
            std::deque<engine::InputEvent> keys;
            engine.SetInputSource([&keys](engine::InputEvent& out) {
                if (keys.empty()) return false;
                out = keys.front();
                keys.pop_front();
                return true;
            });
            const auto press = [&](engine::Key k, int steps = 2) {
                keys.push_back({engine::InputEvent::Kind::KeyDown, {}, k});
                keys.push_back({engine::InputEvent::Kind::KeyUp, {}, k});
                engine.RunSteps(steps);
            };
            RegisterGameScenes(engine);
            engine.LoadSceneNow(kStartupScene);
            engine.Step();
            engine.LoadScene("Hub");
            engine.RunSteps(120);
            press(engine::Key::Tab);
            for (int i = 0; i < 10 && engine.world().Find("TowerConsole") != engine.ui().focused();
                 ++i)
                press(engine::Key::Tab);
            ASSERT_EQ(engine.ui().focused(), engine.world().Find("TowerConsole"));
            shot(engine.world(), path);

            press(engine::Key::Enter, 150);
            press(engine::Key::Tab);
            press(engine::Key::Down);
            press(engine::Key::Down);
            ASSERT_NE(engine.ui().focused(), nullptr);
            shot(engine.world(), path + ".menu.png");

            engine.LoadScene("Menu");
            engine.RunSteps(2);
            press(engine::Key::Enter, 70);  // wakes the title, which fades in
            press(engine::Key::Tab);
            ASSERT_NE(engine.ui().focused(), nullptr);
            shot(engine.world(), path + ".popup.png");  // a pop-up holds the focus
            press(engine::Key::Enter);                  // its OK
            press(engine::Key::Tab);
            ASSERT_NE(engine.ui().focused(), nullptr);
            shot(engine.world(), path + ".title.png");

            engine.LoadScene("Game");
            engine.RunSteps(60);
            press(engine::Key::Tab);
            press(engine::Key::Right);
            ASSERT_NE(engine.ui().focused(), nullptr);
            shot(engine.world(), path + ".mission.png");

            engine.world().FindObjectOfType<UseLandMine>()->useMine();
            for (int i = 0; i < 40; ++i) {
                const engine::GameObject* o = engine.ui().focused();
                if (o && o->name == "SpawnPoint") break;
                press(engine::Key::Tab);
            }
            ASSERT_NE(engine.ui().focused(), nullptr);
            EXPECT_EQ(engine.ui().focused()->name, "SpawnPoint");
            shot(engine.world(), path + ".mine.png");
        });
}

}  // namespace
