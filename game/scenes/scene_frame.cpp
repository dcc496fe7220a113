// The frame shared by the title screen, the hub and the mission.
#include "game/scenes/scene_frame.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/scenes/widgets.h"

namespace scenes {

// Assembles the common frame in a fixed order (camera, light, interface root, event system) and
// returns plain pointers to objects that the world holds. The light is left out of the returned
// struct, so a scene wanting it must look up "Directional Light" by name.
SceneFrame BuildSceneFrame(engine::World& world, engine::Vec3 cameraPosition, engine::Vec3 lookAt) {
    SceneFrame f{};
    f.camera = &world.CreateObject("Main Camera");
    f.camera->tag = "MainCamera";
    f.camera->AddComponent<engine::Camera>();
    f.camera->transform.localPosition = cameraPosition;
    // Aimed after the position is set, since the direction depends on where the camera stands.
    f.camera->transform.LookAt(lookAt);
    engine::GameObject& light = world.CreateObject("Directional Light");
    light.AddComponent<engine::Light>();
    light.transform.localRotation = engine::EulerDegrees(50, -30, 0);
    f.uiRoot = &MakeUiRoot(world);
    f.eventSystem = &MakeEventSystem(world);
    return f;
}

}  // namespace scenes
