// UiElement: what the layout pass computes for a widget component, for the renderer and tests.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_kinds.h"

namespace engine {

class UiSystem;

// Base of RectTransform, Text, Image and Button. The values below are written by
// UiSystem::Layout, which reading them runs when the last layout may be stale (see
// UiSystem::EnsureLayout); they stay as they were while the object is inactive or outside
// any canvas.
class UiElement : public Component {
  public:
    static constexpr uint32_t kKind = ui_kind::kElement;
    using KindClass = UiElement;
    UiElement() { AddEngineKinds(kKind); }

    // Each reader brings the layout up to date first (UiSystem::EnsureLayout).
    // Screen pixels, origin top-left, y down.
    const Rect& screenRect() const {
        Refresh();
        return screenRect_;
    }
    // Reference units to screen pixels for this element: the canvas scale times every
    // localScale on the way down (a zoomed label's font grows with it).
    Vec2 pixelScale() const {
        Refresh();
        return pixelScale_;
    }
    // Product of the enclosing canvas groups' alpha (see CanvasGroup).
    float groupAlpha() const {
        Refresh();
        return groupAlpha_;
    }
    // Whether the last layout reached this element (active, under an active canvas).
    bool laidOut() const;

  private:
    friend class UiSystem;
    void Refresh() const;
    Rect screenRect_;
    Vec2 pixelScale_{1, 1};
    float groupAlpha_ = 1;
    uint64_t layoutPass_ = 0;  // the UiSystem's pass that last reached this element
};

}  // namespace engine
