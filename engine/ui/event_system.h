// EventSystem: the switch of UI pointer input.
#pragma once

#include "engine/core/component.h"

namespace engine {

// Pointer input reaches widgets while at least one EventSystem is active and enabled.
// With EventSystems present but all switched off (component disabled or object inactive),
// UiSystem's pointer calls return false and touch nothing, so presses go to the world.
// A world with no EventSystem at all still dispatches: tests and simple scenes need none.
class EventSystem : public Component {
  protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace engine
