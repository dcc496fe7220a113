// The booted game with the mission HUD in a scene of its own: the real widgets and components,
// without the director, enemies or tower combat, so each test sets exactly what it reads.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "game/scenes/game_hud.h"
#include "game/scenes/scene_frame.h"
#include "game/services/games_service.h"
#include "tests/game/game_fixture.h"
#include "tests/game/recording_games_service.h"

namespace hudtest {

using gametest::RecordingGamesService;

class HudFixture : public gametest::GameFixture {
  protected:
    scenes::GameHud hud;
    engine::GameObject* camera = nullptr;
    RecordingGamesService service;

    void SetUp() override {
        GameFixture::SetUp();
        engine.RegisterScene("HudOnly", [this](engine::Engine& e) {
            scenes::SceneFrame frame = scenes::BuildSceneFrame(e.world(), {0, 6, -12}, {0, 1, 0});
            camera = frame.camera;
            scenes::AddGameCamera(*camera);
            hud = scenes::BuildGameHud(e.world(), *frame.uiRoot);
        });
    }
    void TearDown() override {
        GamesService::SetInstance(nullptr);
        GameFixture::TearDown();
    }

    // Boots, loads the HUD scene and runs its first step (the HUD's start-up).
    void LoadHud() {
        Boot();
        GamesService::SetInstance(&service);
        engine.LoadScene("HudOnly");
        engine.Step();
        engine.audio().ClearPlays();
        engine.Step();
    }

    int PlaysOf(std::string_view source) {
        const auto& plays = engine.audio().plays();
        return int(std::count_if(plays.begin(), plays.end(),
                                 [&](const engine::PlayRecord& p) { return p.source == source; }));
    }
};

}  // namespace hudtest
