// FieldFraming: on the mission camera, frames the field in the part of the screen that the
// HUD's panels leave free. Picks the field of view and the lens shift so that a circle of
// `radius` round the tower (the range ring at its first level, with room) and the tower
// itself fill that area, whatever the window's shape.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {
class Camera;
class UiElement;
}  // namespace engine

class FieldFraming : public engine::Component {
  public:
    engine::UiElement* area = nullptr;  // the free part of the screen, a HUD widget
    float radius = 13;                  // world units round the tower that must be seen
    float minFieldOfView = 20;          // degrees, vertical

    void Start() override { Frame(); }
    // After GameCamera's step has placed the camera (it is added after it).
    void Update() override { Frame(); }
    // Reads where the area stands now and sets the camera.
    void Frame();
    void ListBindings(engine::BindingList& out) const override;

  private:
    // What the last framing read and set: the same inputs give the same camera.
    struct Inputs {
        engine::Vec3 eye{0, 0, 0};
        engine::Quat rotation{1, 0, 0, 0};
        engine::Vec2 screen{0, 0};
        engine::Rect area{};
        float towerHeight = 0, radius = 0, minFieldOfView = 0;
        bool operator==(const Inputs&) const = default;
    };
    void FrameFor(engine::Camera& camera, const Inputs& in) const;
    Inputs last_{};
    float setFieldOfView_ = -1;
    engine::Vec2 setLensShift_{0, 0};
    bool framed_ = false;
};
