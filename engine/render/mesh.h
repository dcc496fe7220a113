// Mesh: triangle geometry shared between objects, with its normals and bounds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Axis-aligned box given by its centre and full size.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 size{0, 0, 0};

    Vec3 min() const { return center - size * 0.5f; }
    Vec3 max() const { return center + size * 0.5f; }
    Vec3 extents() const { return size * 0.5f; }
};

// Front faces are those whose (b - a) x (c - a) points out of the shape: counter-clockwise
// seen from outside in a right-handed frame. Meshes are shared as std::shared_ptr<Mesh>.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> triangles;  // three vertex indices per triangle
    std::vector<Vec3> normals;        // one per vertex once recalculated
    Bounds bounds;
    // A lighter copy (fewer triangles) that the low quality levels draw instead, so a crowd
    // of a thousand costs them little; none: this mesh at every level.
    std::shared_ptr<Mesh> coarse;

    size_t triangleCount() const { return triangles.size() / 3; }

    // Smooth normals: each vertex gets the normalised sum of the area-weighted face normals
    // of the triangles that use its index. A vertex no valid triangle uses points up.
    void RecalculateNormals();
    // The tightest box around the vertices; an empty mesh gets an empty box at the origin.
    void RecalculateBounds();
};

}  // namespace engine
