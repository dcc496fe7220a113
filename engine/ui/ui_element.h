// UiElement: what the layout pass computes for a widget component, for the renderer and tests.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine {

class UiSystem;

// Base of RectTransform, Text, Image and Button. The values below are written by
// UiSystem::Layout (and by every pointer event, which lays out first); they describe the
// last layout and stay as they were while the object is inactive or outside any canvas.
class UiElement : public Component {
  public:
    // Screen pixels, origin top-left, y down.
    const Rect& screenRect() const { return screenRect_; }
    // Reference units to screen pixels for this element: the canvas scale times every
    // localScale on the way down (a zoomed label's font grows with it).
    Vec2 pixelScale() const { return pixelScale_; }
    // Product of the enclosing canvas groups' alpha (see CanvasGroup).
    float groupAlpha() const { return groupAlpha_; }
    // Whether the last layout reached this element (active, under an active canvas).
    bool laidOut() const;

  private:
    friend class UiSystem;
    Rect screenRect_;
    Vec2 pixelScale_{1, 1};
    float groupAlpha_ = 1;
    uint64_t layoutPass_ = 0;  // the UiSystem's pass that last reached this element
};

}  // namespace engine
