// Graphic: the colour the renderer draws.
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace engine {

Color Graphic::drawColor() const {
    Color c = color;
    if (engineKinds() & ui_kind::kImage)
        if (const Button* b = gameObject().GetComponent<Button>()) c = c * b->CurrentTint();
    c.a *= groupAlpha();
    return c;
}

}  // namespace engine
