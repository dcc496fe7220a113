// ScreenBurst: the look of a button's press effect. The effect's copy is made at the button's
// position, which the scene sets to the button's screen centre (pixels, y down) just before
// the press shows it; the copy is its own interface layer and puts its ring there.
#pragma once

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

class ScreenBurst : public engine::Component {
  public:
    engine::GameObject* ring = nullptr;  // a child widget, anchored at the top-left corner

    void Start() override;
    void ListBindings(engine::BindingList& out) const override;
};

// Puts a widget's object at its laid-out screen centre (pixels, y down), where a press effect
// made "at its position" then appears. The interface's layout never reads this position.
void PlaceAtScreenCentre(engine::GameObject& widget);
