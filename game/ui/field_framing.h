// FieldFraming: on the mission camera, frames the field in the part of the screen that the
// HUD's panels leave free. Picks the field of view and the lens shift so that a circle of
// `radius` round the tower (the range ring at its first level, with room) and the tower
// itself fill that area, whatever the window's shape.
#pragma once

#include "engine/core/component.h"

namespace engine {
class UiElement;
}

class FieldFraming : public engine::Component {
  public:
    engine::UiElement* area = nullptr;  // the free part of the screen, a HUD widget
    float radius = 13;                  // world units round the tower that must be seen
    float minFieldOfView = 20;          // degrees, vertical

    void Start() override { Frame(); }
    // After GameCamera's step has placed the camera (it is added after it).
    void Update() override { Frame(); }
    // Reads the area's latest layout (laying the UI out if it never was) and sets the camera.
    void Frame();
    void ListBindings(engine::BindingList& out) const override;
};
