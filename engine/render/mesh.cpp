// Normals and bounds of a mesh, derived from its vertices and triangles.
#include "engine/render/mesh.h"

namespace engine {

void Mesh::RecalculateNormals() {
    const size_t n = vertices.size();
    normals.assign(n, Vec3(0, 0, 0));
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a >= n || b >= n || c >= n) continue;  // a broken index must not corrupt memory
        // Unnormalised: twice the area, so large faces weigh more.
        const Vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vec3& v : normals) {
        const float len = glm::length(v);
        v = len > 1e-30f ? v / len : Vec3(0, 1, 0);
    }
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    Vec3 lo = vertices[0], hi = vertices[0];
    for (const Vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds.center = (lo + hi) * 0.5f;
    bounds.size = hi - lo;
}

}  // namespace engine
