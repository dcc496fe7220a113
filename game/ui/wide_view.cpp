// WideView: the vertical field of view that keeps the designed horizontal one.
#include "game/ui/wide_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"

void WideView::Start() {
    // Taken once, before Fit first writes to the camera; reading it back on later frames would
    // widen an already widened angle.
    if (const auto* camera = GetComponent<engine::Camera>())
        designFieldOfView_ = camera->fieldOfView;
    Fit();
}

void WideView::Fit() {
    auto* camera = GetComponent<engine::Camera>();
    const engine::Engine* engine = engine::Engine::Of(world());
    if (!camera || !engine) return;
    const engine::Vec2 screen = engine->input().screenSize;
    if (screen.x < 1 || screen.y < 1) return;
    const float aspect = screen.x / screen.y;
    float fov = designFieldOfView_;
    if (aspect < designAspect) {
        // Width follows tan(half angle) times aspect, so that product is held at its designed
        // value. From 60 degrees at 16:9, a square screen gets about 91.5; 9:16 would need 122.6
        // and stops at 120.
        const float tanHalf = std::tan(glm::radians(fov) * 0.5f) * designAspect / aspect;
        fov = std::min(glm::degrees(2 * std::atan(tanHalf)), maxFieldOfView);
    }
    camera->fieldOfView = fov;
}
