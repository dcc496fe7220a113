// SpawnTouch: from a tap to a mine on the spawn pad under it.
#include "game/mission/spawn_touch.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray.h"
#include "engine/render/camera.h"
#include "engine/runtime/box_on_screen.h"
#include "engine/runtime/engine.h"
#include "game/mission/game_manager.h"
#include "game/progress/the_tower.h"

// Turns a press on the field into a ray from the main camera and, if the ray hits a pad, into a
// mine parented to that pad. Each check returns before anything has changed, so a missed tap costs
// nothing. Only a placed mine updates the record and takes back the unlock that UseLandMine
// granted.
void SpawnTouch::Spawn() {
    engine::Engine* engine = engine::Engine::Of(world());
    if (!engine || !engine->input().PressedOnWorld()) return;
    engine::Camera* camera = engine::Camera::Main(world());
    const engine::PhysicsWorld* physics = world().Get<engine::PhysicsWorld>();
    if (!camera || !physics) return;
    const engine::Input& input = engine->input();
    const engine::Transform& eye = camera->transform();
    // A shifted lens moves the picture, so the point is moved back before the ray is cast.
    const engine::Vec2 point =
        input.pointerPosition -
        engine::Vec2(camera->lensShift.x, -camera->lensShift.y) * input.screenSize;
    // The shift is a fraction of the screen: with shift (0.1, 0.1) on 1000 x 500, a press at (600,
    // 300) is cast from (500, 350).
    const engine::Ray ray = engine::CameraRay(eye.position(), eye.rotation(), camera->fieldOfView,
                                              camera->aspect, point, input.screenSize);
    engine::RaycastHit hit;
    if (!physics->Raycast(ray, MAX_RAY_DISTANCE, rayMask, hit) || !hit.gameObject ||
        hit.gameObject->name != "SpawnPoint")
        return;
    engine::GameObject* pad = hit.gameObject;
    engine::GameObject* placed = world().Instantiate(mine, hit.point, engine::kIdentity);
    if (!placed) return;
    placed->SetParent(pad);
    // At the pad's centre, not where the finger landed.
    placed->transform.SetPosition(pad->transform.position());
    hasSpawned = true;
    if (GameManager::Instance) ++GameManager::Instance->record.minesLaid;
    // One unlock pays for one mine; a failed Instantiate has returned above and keeps the unlock.
    if (TheTower* tower = TheTower::Instance) tower->mineUnlocked = false;
}

bool SpawnTouch::PadOnScreen(const engine::GameObject& pad, engine::Rect& ring,
                             engine::Vec2& tapAt) const {
    // On this early return ring and tapAt are not written, so callers must check the result first.
    if (!isActiveAndEnabled()) return false;
    const engine::Engine* engine = engine::Engine::Of(world());
    const engine::Camera* camera = engine::Camera::Main(world());
    return engine && camera &&
           engine::BoxOnScreen(*camera, pad, engine->input().screenSize, ring, tapAt);
}
