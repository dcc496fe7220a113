// What every playable scene holds: a camera looking at the tower, a light, the interface
// root "UIRoot" and the UI input dispatcher "EventSystem".
#pragma once

#include "engine/core/world.h"

namespace scenes {

struct SceneFrame {
    engine::GameObject* camera;
    engine::GameObject* uiRoot;
    engine::GameObject* eventSystem;
};

SceneFrame BuildSceneFrame(engine::World& world, engine::Vec3 cameraPosition, engine::Vec3 lookAt);

}  // namespace scenes
