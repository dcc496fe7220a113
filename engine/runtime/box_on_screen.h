// Where a camera draws an object's box collider, for a WorldFocus: a thing in the world that
// a tap picks by a ray against that box.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {

class Camera;
class GameObject;

// The screen rect round the box's eight corners and the point its centre lands on (pixels,
// origin top-left). False when the object has no box collider or a corner is behind the
// camera.
bool BoxOnScreen(const Camera& camera, const GameObject& object, Vec2 screenSize, Rect& ring,
                 Vec2& centre);

}  // namespace engine
