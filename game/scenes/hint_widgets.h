// The box a scene's one-time hints show in: a button (a tap dismisses it) with a gold edge
// and the text, built hidden, and the FirstHints component that fills it.
#pragma once

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/ui/first_hints.h"

namespace scenes {

// Under `parent` (filled by an empty holder that carries the component), the box's bottom-left
// corner `offset` from the parent's, `size` big.
FirstHints& BuildFirstHints(engine::World& world, engine::GameObject& parent,
                            FirstHints::Place place, engine::Vec2 size, engine::Vec2 offset);

}  // namespace scenes
