// Canvas: marks the root of a widget tree and scales it from the reference resolution.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_kinds.h"

namespace engine {

// A Canvas with no enabled Canvas above it is a root: its rect is the whole screen and
// every widget under it is laid out against referenceResolution, then scaled to the screen
// by scaleFactor(). A Canvas nested under another is laid out as an ordinary widget of the
// outer tree; a disabled Canvas hides its tree. Root canvases draw in creation order.
class Canvas : public Component {
  public:
    static constexpr uint32_t kKind = ui_kind::kCanvas;
    using KindClass = Canvas;
    Canvas() { AddEngineKinds(kKind); }

    Vec2 referenceResolution{1920, 1080};
    // 0 matches the width, 1 the height, in between a log-average of the two.
    float matchWidthOrHeight = 0.5f;

    // Reference units to screen pixels, from the last layout.
    float scaleFactor() const { return scaleFactor_; }

  protected:
    void OnAttached() override;
    void OnDetached() override;

  private:
    friend class UiSystem;
    float scaleFactor_ = 1;
};

// Scale-with-screen-size: 2^lerp(log2(screen.x / ref.x), log2(screen.y / ref.y), match).
// Sizes below one pixel or unit count as one, so a minimised window never yields 0 or NaN.
float CanvasScaleFactor(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight);

}  // namespace engine
