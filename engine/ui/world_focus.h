// WorldFocus: a thing in the 3D world that a pointer picks (by a ray, not a widget), made
// reachable by keyboard and gamepad focus. Focused, Enter taps its point on screen, so the
// world sees exactly the tap a pointer makes there.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine {

class WorldFocus : public Component {
  public:
    // Where the thing shows on screen now (pixels, origin top-left): the rect the focus ring
    // goes round and the point a tap picks it at. False when a tap would not pick it now.
    // Set by the scene, which knows its camera and its rules.
    std::function<bool(Rect& ring, Vec2& tapAt)> onScreen;

  protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace engine
