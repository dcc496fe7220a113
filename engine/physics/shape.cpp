// Exact overlap and ray tests of spheres and oriented boxes.
#include "engine/physics/shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A box's centre-to-surface reach along an (unnormalised) axis.
float BoxReach(const WorldShape& b, const Vec3& axis) {
    // The corner furthest along the axis takes each term with whichever sign helps, hence the
    // absolute values. The result grows with the axis length, so it compares only with projections
    // on the same axis.
    return b.halfExtents.x * std::abs(glm::dot(b.axis[0], axis)) +
           b.halfExtents.y * std::abs(glm::dot(b.axis[1], axis)) +
           b.halfExtents.z * std::abs(glm::dot(b.axis[2], axis));
}

bool SphereSphere(const Vec3& ca, float ra, const Vec3& cb, float rb) {
    const Vec3 d = cb - ca;
    const float r = ra + rb;
    // Comparing squares saves a square root and keeps touching inclusive: radii 1 and 2 with
    // centres 3 apart give 9 <= 9.
    return glm::dot(d, d) <= r * r;
}

// Measured in the box's own frame, so a point inside is at exactly 0.
bool BoxSphere(const WorldShape& b, const Vec3& c, float r) {
    const Vec3 d = c - b.center;
    float outside2 = 0;
    for (int i = 0; i < 3; ++i) {
        // Only the part beyond the face counts: with half extent 1, a projection of 1.5 adds 0.5
        // and one of 0.8 adds nothing. What remains is the offset from the box's nearest point.
        const float e = std::max(std::abs(glm::dot(d, b.axis[i])) - b.halfExtents[i], 0.0f);
        outside2 += e * e;
    }
    return outside2 <= r * r;
}

// Separating axes: the six face normals and the nine edge-pair cross products.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    const Vec3 t = b.center - a.center;
    auto separated = [&](const Vec3& axis) {
        // Both sides scale with the axis length, so the cross products below need no normalising.
        // The strict comparison lets touching boxes overlap.
        return std::abs(glm::dot(t, axis)) > BoxReach(a, axis) + BoxReach(b, axis);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a.axis[i]) || separated(b.axis[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Vec3 axis = glm::cross(a.axis[i], b.axis[j]);
            // Near-parallel edges give no new axis; the face axes already cover them.
            if (glm::dot(axis, axis) < 1e-10f) continue;
            if (separated(axis)) return false;
        }
    return true;
}

bool RaySphere(const Vec3& center, float radius, const Vec3& o, const Vec3& d, float maxDistance,
               float& distance, Vec3& normal) {
    const Vec3 m = o - center;
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0) {
        distance = 0;
        normal = -d;
        return true;
    }
    // With d of unit length, hits solve t*t + 2*b*t + c = 0. Starting 5 before the centre of a
    // unit sphere and aiming at it, b = -5 and c = 24, so disc = 1 and t = 4.
    const float b = glm::dot(m, d);
    if (b > 0) return false;  // outside and pointing away
    const float disc = b * b - c;
    if (disc < 0) return false;
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return false;
    distance = t;
    const Vec3 n = o + d * t - center;
    const float len = glm::length(n);
    // A sphere of radius 0 can be hit exactly at its centre, where there is no outward direction
    // to normalise.
    normal = len > 0 ? n / len : -d;
    return true;
}

// Slabs in the box's own frame.
bool RayBox(const WorldShape& b, const Vec3& o, const Vec3& d, float maxDistance, float& distance,
            Vec3& normal) {
    const Vec3 rel = o - b.center;
    float tEnter = -INFINITY;
    float tExit = INFINITY;
    int enterAxis = -1;
    float enterSign = 1;
    for (int i = 0; i < 3; ++i) {
        const float lo = glm::dot(rel, b.axis[i]);
        const float ld = glm::dot(d, b.axis[i]);
        const float h = b.halfExtents[i];
        // A ray parallel to this pair of faces never crosses them, so it either stays between them
        // throughout or misses; dividing by ld would be meaningless.
        if (std::abs(ld) < 1e-12f) {
            if (lo < -h || lo > h) return false;
            continue;
        }
        float t1 = (-h - lo) / ld;
        float t2 = (h - lo) / ld;
        if (t1 > t2) std::swap(t1, t2);
        // The last slab entered decides the hit face. On a tie, as at an edge, the lower axis
        // index keeps it.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            // Travelling along +axis the ray enters by the negative face: from -5 towards a half
            // extent of 1, t1 = 4, t2 = 6 and the normal is -axis.
            enterSign = ld > 0 ? -1.0f : 1.0f;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    if (tExit < 0) return false;  // behind the origin
    // Every slab was entered at or before the origin and none left yet, so the ray starts inside
    // or on the box.
    if (tEnter <= 0 || enterAxis < 0) {
        distance = 0;
        normal = -d;
        return true;
    }
    if (tEnter > maxDistance) return false;
    distance = tEnter;
    normal = b.axis[enterAxis] * enterSign;
    return true;
}

}  // namespace

WorldShape WorldShape::Sphere(const Vec3& center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    // The tests read dot products with these axes as lengths, which holds only for unit axes.
    const Quat q = glm::normalize(rotation);
    s.axis[0] = q * Vec3(1, 0, 0);
    s.axis[1] = q * Vec3(0, 1, 0);
    s.axis[2] = q * Vec3(0, 0, 1);
    // A negative extent would turn the slab and reach comparisons inside out.
    s.halfExtents = glm::abs(halfExtents);
    return s;
}

Aabb AabbOf(const WorldShape& s) {
    if (s.kind == WorldShape::Kind::Sphere) {
        const Vec3 r(s.radius);
        return {s.center - r, s.center + r};
    }
    // Reach along each world axis: a cube of half extent 1 turned 45 degrees about Y reaches about
    // 1.414 in x and z, and 1 in y.
    const Vec3 reach = glm::abs(s.axis[0]) * s.halfExtents.x +
                       glm::abs(s.axis[1]) * s.halfExtents.y +
                       glm::abs(s.axis[2]) * s.halfExtents.z;
    return {s.center - reach, s.center + reach};
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    using K = WorldShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere)
        return SphereSphere(a.center, a.radius, b.center, b.radius);
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
    // Exactly one of the two is a box by now, so the argument order does not matter.
    const WorldShape& box = a.kind == K::Box ? a : b;
    const WorldShape& sphere = a.kind == K::Box ? b : a;
    return BoxSphere(box, sphere.center, sphere.radius);
}

bool ShapeOverlapsSphere(const WorldShape& s, const Vec3& center, float radius) {
    if (s.kind == WorldShape::Kind::Sphere) return SphereSphere(s.center, s.radius, center, radius);
    return BoxSphere(s, center, radius);
}

bool RaycastShape(const WorldShape& s, const Vec3& origin, const Vec3& unitDirection,
                  float maxDistance, float& distance, Vec3& normal) {
    // Both ray tests write distance and normal only on a hit; after a miss they keep the caller's
    // values.
    if (s.kind == WorldShape::Kind::Sphere)
        return RaySphere(s.center, s.radius, origin, unitDirection, maxDistance, distance, normal);
    return RayBox(s, origin, unitDirection, maxDistance, distance, normal);
}

}  // namespace engine
