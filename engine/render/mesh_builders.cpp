// Procedural meshes. Every face is wound so that (b - a) x (c - a) points outward.
#include "engine/render/mesh_builders.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTau = 6.28318530717958647692f;

uint32_t AddVertex(Mesh& m, const Vec3& v) {
    m.vertices.push_back(v);
    return uint32_t(m.vertices.size() - 1);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.triangles.insert(m.triangles.end(), {a, b, c});
}

// a, b, c, d in order around the outward normal.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, bool computeNormals = true) {
    if (computeNormals) m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

// Point on a ring of the given radius in the XZ plane at height y; angle runs from +X to +Z.
Vec3 RingPoint(float radius, float y, int j, int segments) {
    const float a = kTau * float(j) / float(segments);
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

// Centre plus ring, facing +Y (up) or -Y.
void AddFan(Mesh& m, float radius, float y, int segments, bool up) {
    const uint32_t centre = AddVertex(m, {0, y, 0});
    const uint32_t first = uint32_t(m.vertices.size());
    for (int j = 0; j < segments; ++j) AddVertex(m, RingPoint(radius, y, j, segments));
    for (int j = 0; j < segments; ++j) {
        const uint32_t p = first + uint32_t(j), q = first + uint32_t((j + 1) % segments);
        if (up)
            AddTriangle(m, centre, q, p);
        else
            AddTriangle(m, centre, p, q);
    }
}

}  // namespace

std::shared_ptr<Mesh> MakeBox(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    // Each face: outward axis n and two in-face axes u, v with u x v = n.
    struct Face {
        Vec3 n, u, v;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    m->vertices.reserve(24);
    m->triangles.reserve(36);
    for (const Face& f : faces) {
        const Vec3 c = f.n * h, u = f.u * h, v = f.v * h;
        const uint32_t a = AddVertex(*m, c - u - v);
        const uint32_t b = AddVertex(*m, c + u - v);
        const uint32_t cc = AddVertex(*m, c + u + v);
        const uint32_t d = AddVertex(*m, c - u + v);
        AddQuad(*m, a, b, cc, d);
    }
    return Finish(std::move(m));
}

std::shared_ptr<Mesh> MakeSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>();
    // Shared vertices (no seam): poles once, each inner ring once.
    const uint32_t top = AddVertex(*m, {0, radius, 0});
    for (int i = 1; i < rings; ++i) {
        const float polar = kTau * 0.5f * float(i) / float(rings);
        const float y = radius * std::cos(polar), r = radius * std::sin(polar);
        for (int j = 0; j < segments; ++j) AddVertex(*m, RingPoint(r, y, j, segments));
    }
    const uint32_t bottom = AddVertex(*m, {0, -radius, 0});
    auto at = [&](int ring, int j) {  // ring 1 .. rings-1
        return uint32_t(1 + (ring - 1) * segments + (j % segments));
    };
    for (int j = 0; j < segments; ++j) {
        AddTriangle(*m, top, at(1, j + 1), at(1, j));
        for (int i = 1; i + 1 < rings; ++i)
            AddQuad(*m, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
        AddTriangle(*m, at(rings - 1, j), at(rings - 1, j + 1), bottom);
    }
    // Exact normals: the direction from the centre.
    m->normals.resize(m->vertices.size());
    for (size_t k = 0; k < m->vertices.size(); ++k)
        m->normals[k] = radius != 0 ? glm::normalize(m->vertices[k]) : Vec3(0, 1, 0);
    return Finish(std::move(m), false);
}

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    // Side rings share vertices around, so the side is smooth; the caps have their own.
    const uint32_t first = uint32_t(m->vertices.size());
    for (int j = 0; j < segments; ++j) AddVertex(*m, RingPoint(radius, h, j, segments));
    for (int j = 0; j < segments; ++j) AddVertex(*m, RingPoint(radius, -h, j, segments));
    for (int j = 0; j < segments; ++j) {
        const uint32_t k = uint32_t((j + 1) % segments);
        const uint32_t s = uint32_t(segments);
        AddQuad(*m, first + uint32_t(j), first + k, first + s + k, first + s + uint32_t(j));
    }
    AddFan(*m, radius, h, segments, true);
    AddFan(*m, radius, -h, segments, false);
    m->RecalculateNormals();
    // Summed face normals lean toward the diagonal of each split quad; the side is exactly radial.
    for (int k = 0; k < 2 * segments; ++k) {
        const Vec3 v = m->vertices[first + uint32_t(k)];
        if (v.x != 0 || v.z != 0)
            m->normals[first + uint32_t(k)] = glm::normalize(Vec3(v.x, 0, v.z));
    }
    return Finish(std::move(m), false);
}

std::shared_ptr<Mesh> MakeDisc(float radius, int segments) {
    auto m = std::make_shared<Mesh>();
    AddFan(*m, radius, 0, std::max(segments, 3), true);
    return Finish(std::move(m));
}

std::shared_ptr<Mesh> MakePlane(float width, float depth) {
    auto m = std::make_shared<Mesh>();
    const float x = width * 0.5f, z = depth * 0.5f;
    const uint32_t a = AddVertex(*m, {-x, 0, -z});
    const uint32_t b = AddVertex(*m, {-x, 0, z});
    const uint32_t c = AddVertex(*m, {x, 0, z});
    const uint32_t d = AddVertex(*m, {x, 0, -z});
    AddQuad(*m, a, b, c, d);
    return Finish(std::move(m));
}

}  // namespace engine

namespace engine {

std::shared_ptr<Mesh> MakeCone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    // The side: one tip per segment, so each facet keeps its own normal.
    for (int j = 0; j < segments; ++j) {
        const uint32_t p = AddVertex(*m, RingPoint(radius, y0, j, segments));
        const uint32_t q = AddVertex(*m, RingPoint(radius, y0, j + 1, segments));
        const uint32_t tip = AddVertex(*m, {0, y1, 0});
        AddTriangle(*m, p, tip, q);
    }
    AddFan(*m, radius, y0, segments, false);
    return Finish(m);
}

void AppendMesh(Mesh& into, const Mesh& part, const glm::mat4& transform) {
    const uint32_t base = uint32_t(into.vertices.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (size_t i = 0; i < part.vertices.size(); ++i) {
        into.vertices.push_back(Vec3(transform * Vec4(part.vertices[i], 1)));
        const Vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : Vec3(0, 1, 0);
        const float len = glm::length(n);
        into.normals.push_back(len > 1e-12f ? n / len : Vec3(0, 1, 0));
    }
    for (uint32_t t : part.triangles) into.triangles.push_back(base + t);
    into.RecalculateBounds();
}

}  // namespace engine

namespace engine {

std::shared_ptr<Mesh> MakeRing(float innerRadius, float outerRadius, int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    for (int j = 0; j < segments; ++j) {
        AddVertex(*m, RingPoint(outerRadius, 0, j, segments));
        AddVertex(*m, RingPoint(innerRadius, 0, j, segments));
    }
    for (int j = 0; j < segments; ++j) {
        const uint32_t o0 = uint32_t(2 * j), i0 = o0 + 1;
        const uint32_t o1 = uint32_t(2 * ((j + 1) % segments)), i1 = o1 + 1;
        // Same turn as AddFan's upward faces: centre, next, this.
        AddQuad(*m, i0, i1, o1, o0);
    }
    return Finish(m);
}

}  // namespace engine
