// The "Hub" scene.
#include "engine/runtime/engine.h"
#include "game/scenes/scene_frame.h"
#include "game/scenes/scenes.h"

namespace scenes {

void BuildHub(engine::Engine& engine) {
    BuildSceneFrame(engine.world(), {0, 6, -12}, {0, 1, 0});
}

}  // namespace scenes
