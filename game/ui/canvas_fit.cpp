// CanvasFit: picks the canvas's match from the window's shape.
#include "game/ui/canvas_fit.h"

#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "game/ui/touch_screen.h"

void CanvasFit::Fit() {
    auto* canvas = GetComponent<engine::Canvas>();
    const engine::Engine* engine = engine::Engine::Of(world());
    if (!canvas || !engine) return;
    const engine::Vec2 screen = engine->input().screenSize;
    if (touch) {
        const engine::Vec2 units = TouchScreen::Units(screen, engine->input().deviceScale);
        if (built_.x <= 0) built_ = units;
        // A screen turned since the scene was built: its layout is for the other shape, so it
        // is shown whole, smaller, until the next scene builds one for this shape.
        if ((units.x > units.y) == (built_.x > built_.y)) {
            canvas->referenceResolution = units;
            canvas->matchWidthOrHeight = 0;
            return;
        }
        canvas->referenceResolution = built_;
    }
    const engine::Vec2 ref = canvas->referenceResolution;
    if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return;
    canvas->matchWidthOrHeight = screen.x / screen.y < ref.x / ref.y ? 0.0f : 1.0f;
}
