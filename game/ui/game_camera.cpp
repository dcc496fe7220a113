// GameCamera: edge strips (and the arrow or A/D keys on a desktop) turn the orbit.
#include "game/ui/game_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "game/progress/the_tower.h"

void GameCamera::Update() {
    int turn = 0;
    if (const engine::Engine* engine = engine::Engine::Of(world())) {
        const engine::Input& input = engine->input();
        if (input.pointerHeld) {
            // Only where the pointer is held counts, not how it moves.
            const float x = input.pointerPosition.x;
            if (x < SCREEN_SIDE_BUTTONS)
                turn = -1;
            else if (x > input.screenSize.x - SCREEN_SIDE_BUTTONS)
                turn = 1;
        }
        if (turn == 0) {
            using engine::Key;
            const bool left = input.KeyHeld(Key::Left) || input.KeyHeld(Key::A);
            const bool right = input.KeyHeld(Key::Right) || input.KeyHeld(Key::D);
            turn = int(right) - int(left);
        }
    }
    currentX += float(turn) * world().time().deltaTime * sensitivity;
    Place();
}

void GameCamera::Place() {
    const float h =
        TheTower::Instance ? TheTower::Instance->GetTowerHeight() : TheTower::BASE_TOWER_HEIGHT;
    engine::Transform& t = transform();
    t.SetPosition(engine::EulerDegrees(0, currentX, 0) * offset);
    t.LookAt({0, h * 0.5f, 0});
}
