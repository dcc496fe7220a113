// Exact shape tests: overlaps of spheres and turned boxes, and rays against them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/shape.h"

using engine::EulerDegrees;
using engine::Vec3;
using engine::WorldShape;

namespace {
WorldShape UnitBox(const Vec3& c, const engine::Quat& q = engine::kIdentity) {
    return WorldShape::Box(c, q, Vec3(0.5f));
}
}  // namespace

// Most cases come in pairs that straddle the point of contact, so a small error in the shape maths
// flips one of the two. Exact touching counts as overlap: radii 1 and 2 at distance 3 meet, at
// 3.001 they do not.
TEST(WorldShape, Overlaps) {
    const float diag = std::sqrt(0.5f);  // a unit box's corner distance in a plane
    struct Case {
        const char* what;
        WorldShape a, b;
        bool overlap;
    };
    // Where the near misses come from: the sphere at (0.9, 0.9) is 0.4 from the box corner on both
    // axes, 0.566 in all, so radius 0.57 reaches it and 0.56 does not. The crossed edges each
    // reach 0.707 towards the other box, 1.414 together, which lies between the centre distances
    // 1.40 and 1.43.
    const Case cases[] = {
        {"spheres touching", WorldShape::Sphere(Vec3(0), 1), WorldShape::Sphere(Vec3(0, 3, 0), 2),
         true},
        {"spheres apart", WorldShape::Sphere(Vec3(0), 1), WorldShape::Sphere(Vec3(0, 3.001f, 0), 2),
         false},
        {"sphere on box face", UnitBox(Vec3(0)), WorldShape::Sphere(Vec3(0, 0, 0.99f), 0.5f), true},
        {"sphere off box face", UnitBox(Vec3(0)), WorldShape::Sphere(Vec3(0, 0, 1.01f), 0.5f),
         false},
        // Off the corner (0.5, 0.5): the nearest point is the corner, not a face.
        {"sphere near box corner", UnitBox(Vec3(0)), WorldShape::Sphere(Vec3(0.9f, 0.9f, 0), 0.57f),
         true},
        {"sphere off box corner", UnitBox(Vec3(0)), WorldShape::Sphere(Vec3(0.9f, 0.9f, 0), 0.56f),
         false},
        {"sphere inside box", WorldShape::Box(Vec3(0), engine::kIdentity, Vec3(5)),
         WorldShape::Sphere(Vec3(1), 0.1f), true},
        {"turned box corner reaches", UnitBox(Vec3(0), EulerDegrees(0, 45, 0)),
         WorldShape::Sphere(Vec3(diag + 0.09f, 0, 0), 0.1f), true},
        {"turned box corner falls short", UnitBox(Vec3(0), EulerDegrees(0, 45, 0)),
         WorldShape::Sphere(Vec3(diag + 0.11f, 0, 0), 0.1f), false},
        {"boxes face to face", UnitBox(Vec3(0)), UnitBox(Vec3(1, 0, 0)), true},
        {"boxes apart", UnitBox(Vec3(0)), UnitBox(Vec3(1.001f, 0, 0)), false},
        {"turned box corner into face", UnitBox(Vec3(0)),
         UnitBox(Vec3(0.5f + diag - 0.01f, 0, 0), EulerDegrees(0, 45, 0)), true},
        {"turned box corner short of face", UnitBox(Vec3(0)),
         UnitBox(Vec3(0.5f + diag + 0.01f, 0, 0), EulerDegrees(0, 45, 0)), false},
        // Two crossed edges: a's top edge runs along x, b's bottom edge along z. Every face
        // axis sees overlap; only the axis across both edges (world y) separates them.
        {"crossed edges touch", UnitBox(Vec3(0), EulerDegrees(45, 0, 0)),
         UnitBox(Vec3(0, 1.40f, 0), EulerDegrees(0, 0, 45)), true},
        {"crossed edges apart", UnitBox(Vec3(0), EulerDegrees(45, 0, 0)),
         UnitBox(Vec3(0, 1.43f, 0), EulerDegrees(0, 0, 45)), false},
        {"flat box", WorldShape::Box(Vec3(0), engine::kIdentity, Vec3(1, 0, 1)),
         WorldShape::Sphere(Vec3(0, 0.2f, 0), 0.2f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::ShapesOverlap(c.a, c.b), c.overlap);
        // The answer must not depend on argument order; for a mixed pair this puts the sphere
        // first.
        EXPECT_EQ(engine::ShapesOverlap(c.b, c.a), c.overlap);
        // Mixed pairs in the table keep the sphere in b, so checking b alone covers them. A new
        // case with its sphere only in a would skip this check.
        if (c.b.kind == WorldShape::Kind::Sphere) {
            EXPECT_EQ(engine::ShapeOverlapsSphere(c.a, c.b.center, c.b.radius), c.overlap);
        }
        // Overlapping shapes must have overlapping bounds, or the broadphase loses them.
        if (c.overlap) {
            // Checked one way only, since bounds may overlap while the shapes do not: the sphere
            // off the box corner starts at x = 0.34, inside the box's 0.5.
            EXPECT_TRUE(engine::AabbOverlap(AabbOf(c.a), AabbOf(c.b)));
        }
    }
}

TEST(WorldShape, AabbOfTurnedBoxHoldsItsCorners) {
    const WorldShape box =
        WorldShape::Box(Vec3(1, 2, 3), EulerDegrees(30, 60, 10), Vec3(0.5f, 1.0f, 2.0f));
    const engine::Aabb b = AabbOf(box);
    // The low three bits of i pick the sign along each axis: i = 5 gives +0.5, -1, +2. These
    // numbers must match the half sizes the box was built with.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = box.center + box.axis[0] * (i & 1 ? 0.5f : -0.5f) +
                            box.axis[1] * (i & 2 ? 1.0f : -1.0f) +
                            box.axis[2] * (i & 4 ? 2.0f : -2.0f);
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(b.min[k], corner[k] + 1e-5f);
            EXPECT_GE(b.max[k], corner[k] - 1e-5f);
        }
    }
    // ...and no more than that: some corner reaches each face of the bounds.
    EXPECT_NEAR(b.max.y - b.min.y,
                2 * (0.5f * std::abs(box.axis[0].y) + 1.0f * std::abs(box.axis[1].y) +
                     2.0f * std::abs(box.axis[2].y)),
                1e-5f);
}

// A hit needs the surface within maxDistance: the sphere at z = 5 with radius 1 is met at 4, so a
// limit of 3.99 misses. A ray that starts inside a shape hits at distance 0, with a normal
// pointing back against its direction.
TEST(WorldShape, Rays) {
    struct Case {
        const char* what;
        WorldShape shape;
        Vec3 origin, direction;
        float maxDistance;
        bool hit;
        // Distance and normal are compared only for hits; the zeros in the miss rows are fillers.
        float distance;
        Vec3 normal;
    };
    // Directions in this table have unit length, so expected distances are plain world units.
    const Vec3 z(0, 0, 1);
    const Case cases[] = {
        {"sphere ahead", WorldShape::Sphere(Vec3(0, 0, 5), 1), Vec3(0), z, 10, true, 4,
         Vec3(0, 0, -1)},
        {"sphere behind", WorldShape::Sphere(Vec3(0, 0, -5), 1), Vec3(0), z, 10, false, 0, Vec3(0)},
        {"sphere to the side", WorldShape::Sphere(Vec3(1.01f, 0, 5), 1), Vec3(0), z, 10, false, 0,
         Vec3(0)},
        {"sphere grazed", WorldShape::Sphere(Vec3(1, 0, 5), 1), Vec3(0), z, 10, true, 5,
         Vec3(-1, 0, 0)},
        {"sphere beyond max", WorldShape::Sphere(Vec3(0, 0, 5), 1), Vec3(0), z, 3.99f, false, 0,
         Vec3(0)},
        {"inside sphere", WorldShape::Sphere(Vec3(0), 1), Vec3(0.5f, 0, 0), z, 10, true, 0, -z},
        {"box ahead", UnitBox(Vec3(0, 0, 5)), Vec3(0), z, 10, true, 4.5f, Vec3(0, 0, -1)},
        {"box from above", UnitBox(Vec3(0, 0, 0)), Vec3(0.2f, 5, 0.2f), Vec3(0, -1, 0), 10, true,
         4.5f, Vec3(0, 1, 0)},
        {"box behind", UnitBox(Vec3(0, 0, -5)), Vec3(0), z, 10, false, 0, Vec3(0)},
        {"parallel beside box", UnitBox(Vec3(0.6f, 0, 5)), Vec3(0), z, 10, false, 0, Vec3(0)},
        {"parallel on box face", UnitBox(Vec3(0.5f, 0, 5)), Vec3(0), z, 10, true, 4.5f,
         Vec3(0, 0, -1)},
        {"inside box", UnitBox(Vec3(0)), Vec3(0.1f, 0.2f, 0.3f), Vec3(1, 0, 0), 10, true, 0,
         Vec3(-1, 0, 0)},
        {"turned box", UnitBox(Vec3(0, 0, 5), EulerDegrees(0, 90, 0)), Vec3(0), z, 10, true, 4.5f,
         Vec3(0, 0, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects a negative distance, so a hit that leaves this unwritten fails.
        float distance = -1;
        Vec3 normal(0);
        // A wrong answer ends the whole test here, before the outputs are compared.
        ASSERT_EQ(
            engine::RaycastShape(c.shape, c.origin, c.direction, c.maxDistance, distance, normal),
            c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(distance, c.distance, 1e-4f);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(normal[k], c.normal[k], 1e-4f);
    }
}
