// Mesh normals, bounds and the procedural builders' winding.
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <string>

#include "engine/render/mesh_builders.h"

namespace engine {
namespace {

Vec3 Centroid(const Mesh& m) {
    Vec3 sum(0);
    for (const Vec3& v : m.vertices) sum += v;
    return sum / float(m.vertices.size());
}

// Square pyramid: apex shared by the four sides, base corners shared by sides and base.
Mesh Pyramid() {
    Mesh m;
    m.vertices = {{0, 1, 0}, {-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    m.triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1,  // sides
                   1, 3, 2, 1, 4, 3};                   // base, facing down
    return m;
}

void ExpectUnitAndOutward(const Mesh& m, const std::string& what) {
    ASSERT_EQ(m.normals.size(), m.vertices.size()) << what;
    const Vec3 c = Centroid(m);
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-5f) << what << " vertex " << i;
        EXPECT_GT(glm::dot(m.normals[i], m.vertices[i] - c), 0) << what << " vertex " << i;
    }
}

TEST(Mesh, CubeAndPyramidNormalsAreUnitAndPointOutward) {
    Mesh pyramid = Pyramid();
    pyramid.RecalculateNormals();
    ExpectUnitAndOutward(pyramid, "pyramid");
    // The apex is shared by four symmetric sides: their sum points straight up.
    EXPECT_NEAR(pyramid.normals[0].y, 1.0f, 1e-6f);

    auto box = MakeBox({1, 2, 3});
    ExpectUnitAndOutward(*box, "box");
    // Faces do not share vertices, so every normal is a face axis.
    for (const Vec3& n : box->normals)
        EXPECT_NEAR(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1.0f, 1e-6f);
}

TEST(Mesh, SharedVertexNormalIsWeightedByFaceArea) {
    // A vertex shared by a large floor triangle (normal +Y) and a small wall triangle (+Z):
    // the area-weighted sum leans to the floor, an unweighted average would sit at 45 degrees.
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 0, -2}, {2, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.triangles = {0, 2, 1,   // floor, area 2
                   0, 3, 4};  // wall, area 0.5
    m.RecalculateNormals();
    const Vec3 expected = glm::normalize(Vec3(0, 4, 1));
    EXPECT_NEAR(m.normals[0].y, expected.y, 1e-6f);
    EXPECT_NEAR(m.normals[0].z, expected.z, 1e-6f);
}

TEST(Mesh, BrokenAndUnusedIndicesLeaveUpNormals) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 5, 5}};
    m.triangles = {0, 1, 2, 0, 1, 99, 0};  // one facing down, one out of range, one stray index
    m.RecalculateNormals();
    EXPECT_EQ(m.normals[0], Vec3(0, -1, 0));
    EXPECT_EQ(m.normals[3], Vec3(0, 1, 0));  // unused
}

TEST(Bounds, CoverTheVertices) {
    Mesh m;
    m.vertices = {{1, -2, 3}, {5, 0, 4}, {2, 2, -1}};
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds.min(), Vec3(1, -2, -1));
    EXPECT_EQ(m.bounds.max(), Vec3(5, 2, 4));
    EXPECT_EQ(m.bounds.center, Vec3(3, 0, 1.5f));
    EXPECT_EQ(m.bounds.size, Vec3(4, 4, 5));

    m.vertices.clear();
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds.size, Vec3(0));
    EXPECT_EQ(m.bounds.center, Vec3(0));
}

struct BuilderCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> build;
    Vec3 size;
};

class MeshBuilders : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(MeshBuilders, FacesAndNormalsPointOutOfTheSolid) {
    const auto& param = GetParam();
    const auto m = param.build();
    ASSERT_GT(m->triangleCount(), 0u);
    ASSERT_EQ(m->triangles.size() % 3, 0u);
    for (uint32_t i : m->triangles) ASSERT_LT(i, m->vertices.size());
    // Convex and centred on the origin: every face normal points away from the centre.
    for (size_t t = 0; t < m->triangles.size(); t += 3) {
        const Vec3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]],
                   c = m->vertices[m->triangles[t + 2]];
        const Vec3 face = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0) << "triangle " << t / 3;
    }
    ExpectUnitAndOutward(*m, param.name);
    EXPECT_NEAR(glm::length(m->bounds.size - param.size), 0, 1e-5f);
    EXPECT_NEAR(glm::length(m->bounds.center), 0, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Solids, MeshBuilders,
    ::testing::Values(BuilderCase{"box",
                                  [] {
                                      return MakeBox({2, 4, 6});
                                  },
                                  {2, 4, 6}},
                      BuilderCase{"sphere", [] { return MakeSphere(1.5f, 12, 8); }, {3, 3, 3}},
                      BuilderCase{"cylinder", [] { return MakeCylinder(0.5f, 2, 16); }, {1, 2, 1}},
                      BuilderCase{"cone", [] { return MakeCone(0.5f, 2, 12); }, {1, 2, 1}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(MeshBuilders, ClampedSphereStillClosesTheShape) {
    // Too few segments and rings are raised to the smallest closed sphere.
    const auto m = MakeSphere(1, 1, 1);
    EXPECT_EQ(m->triangleCount(), 6u);  // 3 segments x 2 rings
    ExpectUnitAndOutward(*m, "clamped sphere");
}

TEST(MeshBuilders, CylinderSideIsSmoothAndCapsAreFlat) {
    const auto m = MakeCylinder(1, 2, 8);
    int side = 0, caps = 0;
    for (size_t i = 0; i < m->vertices.size(); ++i) {
        const Vec3 v = m->vertices[i], n = m->normals[i];
        if (v.x == 0 && v.z == 0) continue;  // cap centres
        if (std::abs(n.y) < 1e-6f) {
            ++side;  // radial: the caps did not bleed into the side
            EXPECT_NEAR(glm::dot(n, glm::normalize(Vec3(v.x, 0, v.z))), 1, 1e-5f);
        } else {
            ++caps;
            EXPECT_NEAR(std::abs(n.y), 1, 1e-6f);
        }
    }
    EXPECT_EQ(side, 16);
    EXPECT_EQ(caps, 16);
}

TEST(MeshBuilders, DiscAndPlaneFaceUp) {
    for (const auto& m : {MakeDisc(2, 10), MakePlane(3, 5), MakeRing(1, 1.2f, 12)}) {
        for (size_t t = 0; t < m->triangles.size(); t += 3) {
            const Vec3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]],
                       c = m->vertices[m->triangles[t + 2]];
            EXPECT_GT(glm::cross(b - a, c - a).y, 0);
        }
        for (const Vec3& n : m->normals) EXPECT_EQ(n, Vec3(0, 1, 0));
    }
    const auto plane = MakePlane(3, 5);
    EXPECT_EQ(plane->bounds.size, Vec3(3, 0, 5));
}

// A shape of several pieces: each piece moved, turned and scaled, its faces still outward.
TEST(MeshBuilders, AppendedPiecesKeepOutwardFacesAndTheirOwnIndices) {
    Mesh m;
    const auto box = MakeBox({1, 1, 1});
    const glm::mat4 moved =
        glm::scale(glm::rotate(glm::translate(glm::mat4(1), Vec3(3, 0, 0)), 0.7f, Vec3(0, 1, 0)),
                   Vec3(2, 0.5f, 1));
    AppendMesh(m, *box, glm::mat4(1));
    AppendMesh(m, *box, moved);
    ASSERT_EQ(m.vertices.size(), 2 * box->vertices.size());
    ASSERT_EQ(m.triangles.size(), 2 * box->triangles.size());
    EXPECT_EQ(m.triangles[box->triangles.size()], box->triangles[0] + box->vertices.size());
    const Vec3 centres[2] = {Vec3(0), Vec3(3, 0, 0)};
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        const Vec3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                   c = m.vertices[m.triangles[t + 2]];
        const Vec3 centre = centres[t < box->triangles.size() ? 0 : 1];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0) << t / 3;
        const Vec3 n = m.normals[m.triangles[t]];
        EXPECT_NEAR(glm::length(n), 1, 1e-5f);
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0) << "normal of " << t / 3;
    }
    EXPECT_NEAR(m.bounds.max().x, 3 + (2 * std::cos(0.7f) + std::sin(0.7f)) / 2, 1e-4f);
}

}  // namespace
}  // namespace engine
