// Finding widgets the way a player sees them: a button by its label, the centre of a widget.
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class World;

// The button a label with exactly this text belongs to: for the first active, enabled Text
// (in object creation order) with that text, its object's nearest active, enabled Button,
// itself or an ancestor. Null when no such label exists.
GameObject* FindButtonByLabel(World& world, std::string_view label);

// Centre of the widget's screen rect from the last layout (pointer coordinates). An object
// with no widget component of its own fills its parent, so it reports the nearest
// ancestor's centre; (0, 0) outside any widget tree.
Vec2 ScreenCenter(const GameObject& widget);

}  // namespace engine
