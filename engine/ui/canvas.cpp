// Canvas: registration with the UI system and the screen-size scale.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Adds a canvas to the world's UiSystem and removes it again, if there is one, and computes the
// scale that layout gives each root canvas.
void Canvas::OnAttached() {
    if (UiSystem* ui = world().Get<UiSystem>()) ui->Register(*this);
}

void Canvas::OnDetached() {
    if (UiSystem* ui = world().Get<UiSystem>()) ui->Unregister(*this);
}

float CanvasScaleFactor(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight) {
    const float logW =
        std::log2(std::max(screenSize.x, 1.0f) / std::max(referenceResolution.x, 1.0f));
    const float logH =
        std::log2(std::max(screenSize.y, 1.0f) / std::max(referenceResolution.y, 1.0f));
    const float m = Clamp01(matchWidthOrHeight);
    // Blending logarithms multiplies the ratios: a screen twice as wide and half as high as the
    // reference gives 2^0 = 1 at 0.5.
    return std::exp2(logW + (logH - logW) * m);
}

}  // namespace engine
