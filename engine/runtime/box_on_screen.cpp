// BoxOnScreen: the eight corners of a box through the camera.
#include "engine/runtime/box_on_screen.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"

namespace engine {

// Projects the corners and centre of an object's box collider through a camera, and bounds the
// corners with an upright screen rect even when the box is turned.
bool BoxOnScreen(const Camera& camera, const GameObject& object, Vec2 screen, Rect& ring,
                 Vec2& centre) {
    const BoxCollider* box = object.GetComponent<BoxCollider>();
    if (!box) return false;
    const Transform& t = object.transform;
    const Quat turn = t.rotation();
    const Vec3 scale = t.lossyScale();
    const Vec3 half = box->size * 0.5f * scale;
    // The offset is scaled in the box's own axes before it is turned and moved.
    const Vec3 middle = t.position() + turn * (box->center * scale);
    const auto toScreen = [&](const Vec3& world, Vec2& out) {
        const Vec3 v = camera.WorldToViewportPoint(world);
        // Viewport y grows upwards and pixel y downwards: 0.25 on a 1080 high screen becomes 810.
        out = {v.x * screen.x, (1 - v.y) * screen.y};
        return v.z > camera.nearClip;
    };
    Vec2 lo(1e30f), hi(-1e30f), p;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 choose the signs of x, y and z; corner 5 is +, -, +.
        const Vec3 local((corner & 1 ? 1 : -1) * half.x, (corner & 2 ? 1 : -1) * half.y,
                         (corner & 4 ? 1 : -1) * half.z);
        if (!toScreen(middle + turn * local, p)) return false;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    ring = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return toScreen(middle, centre);
}

}  // namespace engine
