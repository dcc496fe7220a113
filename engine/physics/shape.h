// World-space shapes (sphere, oriented box) and the exact tests between them.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

// Axis-aligned box in world space.
struct Aabb {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
};

// Touching counts. False when either box holds NaN.
inline bool AabbOverlap(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// A collider as it stands in the world at one moment.
struct WorldShape {
    enum class Kind : uint8_t { Sphere, Box };

    Kind kind = Kind::Sphere;
    Vec3 center{0, 0, 0};
    float radius = 0;  // sphere only
    // Box only: unit axes in world space, and half the size along each of them (>= 0).
    Vec3 axis[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    Vec3 halfExtents{0, 0, 0};

    static WorldShape Sphere(const Vec3& center, float radius);
    static WorldShape Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
};

Aabb AabbOf(const WorldShape& s);

// All tests count touching as overlapping.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
bool ShapeOverlapsSphere(const WorldShape& s, const Vec3& center, float radius);

// Ray against a shape; `unitDirection` must be normalised. A ray that starts inside (or on)
// the shape hits at distance 0 with the normal facing back along the ray. A hit further than
// maxDistance is a miss.
bool RaycastShape(const WorldShape& s, const Vec3& origin, const Vec3& unitDirection,
                  float maxDistance, float& distance, Vec3& normal);

}  // namespace engine
