// The eight enemy shapes, put together from the engine's solids.
#include "game/scenes/enemy_meshes.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_builders.h"

namespace scenes {

namespace {
using engine::Mesh;
using engine::Vec3;
using glm::mat4;

// Makes enemy shapes by appending moved, turned and stretched copies of four unit solids to one
// mesh. EnemyMesh looks in its cache and calls Build on a miss; Build picks the shape function,
// which places its parts with matrices, mostly from At. At multiplies translate, yaw, pitch, roll
// and scale in that order, so a part is scaled first along its own axes, then rolled, pitched and
// yawed, and moved last. The solids and finished meshes are kept in static variables and reused.
mat4 At(Vec3 p, Vec3 scale = Vec3(1), float yawDeg = 0, float pitchDeg = 0, float rollDeg = 0) {
    mat4 m = glm::translate(mat4(1), p);
    m = glm::rotate(m, glm::radians(yawDeg), Vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(pitchDeg), Vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(rollDeg), Vec3(0, 0, 1));
    return glm::scale(m, scale);
}

// The solids an enemy is made of; the coarse set has a third of the triangles or fewer.
struct Solids {
    std::shared_ptr<Mesh> sphere, box, cylinder, cone;
};
const Solids& Parts(bool coarse) {
    static const Solids fine{engine::MakeSphere(0.5f, 14, 9), engine::MakeBox(Vec3(1)),
                             engine::MakeCylinder(0.5f, 1, 14), engine::MakeCone(0.5f, 1, 12)};
    static const Solids rough{engine::MakeSphere(0.5f, 6, 3), engine::MakeBox(Vec3(1)),
                              engine::MakeCylinder(0.5f, 1, 5), engine::MakeCone(0.5f, 1, 4)};
    return coarse ? rough : fine;
}
bool gCoarse = false;  // which set the builders below read; set only while building
const Mesh& Sphere() {
    return *Parts(gCoarse).sphere;
}
const Mesh& Box() {
    return *Parts(gCoarse).box;
}
const Mesh& Cylinder() {
    return *Parts(gCoarse).cylinder;
}
const Mesh& Cone() {
    return *Parts(gCoarse).cone;
}

// A segmented worm: a head and three shrinking segments trailing behind.
void Worm(Mesh& m) {
    for (int i = 0; i < 4; ++i) {
        // The sizes run 0.62, 0.52, 0.42 and 0.32 from head to tail.
        const float s = 0.62f - 0.1f * float(i);
        // A centre at -0.5 plus half the size rests the segments on the same floor, y = -0.5,
        // although their sizes differ.
        engine::AppendMesh(m, Sphere(),
                           At({0, -0.5f + s * 0.5f, 0.22f - 0.26f * float(i)}, Vec3(s)));
    }
    engine::AppendMesh(m, Cone(), At({0.08f, -0.12f, 0.4f}, Vec3(0.05f, 0.16f, 0.05f)));
    engine::AppendMesh(m, Cone(), At({-0.08f, -0.12f, 0.4f}, Vec3(0.05f, 0.16f, 0.05f)));
}

// A wooden horse: box body on four legs, neck and head up front.
void Trojan(Mesh& m) {
    engine::AppendMesh(m, Box(), At({0, 0.0f, -0.05f}, {0.55f, 0.3f, 0.7f}));
    // The legs reach from -0.5 up to -0.14, just inside the body, whose underside is at -0.15, so
    // no gap shows.
    for (float x : {-0.22f, 0.22f})
        for (float z : {-0.3f, 0.2f})
            engine::AppendMesh(m, Box(), At({x, -0.32f, z}, {0.1f, 0.36f, 0.1f}));
    // A positive pitch tips the neck's top towards +Z, the way the horse faces, to meet the head.
    engine::AppendMesh(m, Box(), At({0, 0.22f, 0.28f}, {0.2f, 0.4f, 0.16f}, 0, 20));
    engine::AppendMesh(m, Box(), At({0, 0.4f, 0.4f}, {0.22f, 0.18f, 0.3f}));
}

// A door in its frame, with a knob.
void Backdoor(Mesh& m) {
    engine::AppendMesh(m, Box(), At({0, 0, 0}, {0.6f, 1.0f, 0.12f}));
    // Centred half its own height below 0.5, so its top is level with the door's top.
    engine::AppendMesh(m, Box(), At({0, 0.5f - 0.05f, 0}, {0.75f, 0.1f, 0.2f}));
    engine::AppendMesh(m, Box(), At({-0.33f, 0, 0}, {0.08f, 1.0f, 0.2f}));
    engine::AppendMesh(m, Box(), At({0.33f, 0, 0}, {0.08f, 1.0f, 0.2f}));
    engine::AppendMesh(m, Sphere(), At({0.18f, -0.05f, 0.1f}, Vec3(0.12f)));
}

// A pop-up window on a post: a flat panel with a title bar and a close box.
void Adware(Mesh& m) {
    // The post ends at -0.1 while the panel starts at -0.15, so the two overlap and look joined.
    engine::AppendMesh(m, Cylinder(), At({0, -0.3f, 0}, {0.08f, 0.4f, 0.08f}));
    engine::AppendMesh(m, Box(), At({0, 0.15f, 0}, {1.0f, 0.6f, 0.08f}));
    // The front faces step outwards: panel 0.04, title bar 0.07, close box 0.10. Equal depths
    // would make the surfaces flicker against each other.
    engine::AppendMesh(m, Box(), At({0, 0.4f, 0.02f}, {1.0f, 0.12f, 0.1f}));
    engine::AppendMesh(m, Box(), At({0.4f, 0.4f, 0.07f}, {0.1f, 0.1f, 0.06f}));
    engine::AppendMesh(m, Cylinder(), At({0, -0.48f, 0}, {0.4f, 0.04f, 0.4f}));
}

// A padlock: a heavy body with a shackle of two posts and a bar.
void Ransomware(Mesh& m) {
    engine::AppendMesh(m, Box(), At({0, -0.2f, 0}, {0.8f, 0.6f, 0.45f}));
    for (float x : {-0.25f, 0.25f})
        engine::AppendMesh(m, Cylinder(), At({x, 0.22f, 0}, {0.12f, 0.4f, 0.12f}));
    // A roll of 90 degrees lays the cylinder along X, so its 0.62 height becomes the bar's width
    // and reaches the posts' outer sides at 0.25 + 0.06 = 0.31.
    engine::AppendMesh(m, Cylinder(), At({0, 0.42f, 0}, {0.12f, 0.62f, 0.12f}, 0, 0, 90));
    // Pitched 90 degrees so that the flat disc faces forward; it stands out slightly from the
    // body's front at 0.225.
    engine::AppendMesh(m, Cylinder(), At({0, -0.15f, 0.23f}, {0.14f, 0.04f, 0.14f}, 0, 90));
}

// A spiked ball with one big eye.
void Spyware(Mesh& m) {
    engine::AppendMesh(m, Sphere(), At({0, 0, 0}, Vec3(0.62f)));
    // The flattened eye reaches z = 0.24 + 0.09 = 0.33, just past the ball's surface at 0.31. No
    // spike points along +Z, which keeps it clear.
    engine::AppendMesh(m, Sphere(), At({0, 0.02f, 0.24f}, {0.34f, 0.34f, 0.18f}));
    const std::array<Vec3, 6> dirs{Vec3(1, 0, 0),           Vec3(-1, 0, 0),
                                   Vec3(0, 1, 0),           Vec3(0, -1, 0),
                                   Vec3(0.6f, 0.6f, -0.5f), Vec3(-0.6f, 0.6f, -0.5f)};
    for (const Vec3& d : dirs) {
        const Vec3 n = glm::normalize(d);
        // Turn the cone's +Y onto the spike's direction.
        const Vec3 axis = glm::cross(Vec3(0, 1, 0), n);
        // The clamp guards against rounding that leaves n.y slightly above 1 or below -1, where
        // acos returns NaN.
        const float angle = std::acos(glm::clamp(n.y, -1.0f, 1.0f));
        mat4 t = glm::translate(mat4(1), n * 0.38f);
        // For straight up or down the cross product is zero and cannot be normalized. Up needs no
        // turn, and down gets a half turn about X instead.
        if (glm::length(axis) > 1e-4f)
            t = glm::rotate(t, angle, glm::normalize(axis));
        else if (n.y < 0)
            t = glm::rotate(t, glm::radians(180.0f), Vec3(1, 0, 0));
        engine::AppendMesh(m, Cone(), glm::scale(t, {0.14f, 0.24f, 0.14f}));
    }
}

// A low dome crawling on three splayed legs.
void Rootkit(Mesh& m) {
    engine::AppendMesh(m, Sphere(), At({0, -0.05f, 0}, {0.8f, 0.45f, 0.8f}));
    for (int i = 0; i < 3; ++i) {
        const float yaw = 120.0f * float(i);
        const float a = glm::radians(yaw);
        // The yaw turns +Z onto the leg's own outward direction, (sin a, cos a), so the 40-degree
        // pitch tilts the three legs alike about the centre.
        engine::AppendMesh(
            m, Cylinder(),
            At({0.32f * std::sin(a), -0.3f, 0.32f * std::cos(a)}, {0.09f, 0.45f, 0.09f}, yaw, 40));
    }
    engine::AppendMesh(m, Cylinder(), At({0, 0.2f, 0}, {0.06f, 0.2f, 0.06f}));
    engine::AppendMesh(m, Sphere(), At({0, 0.32f, 0}, Vec3(0.12f)));
}

// A keyboard on legs: a slab with rows of keys.
void Keylogger(Mesh& m) {
    engine::AppendMesh(m, Box(), At({0, -0.1f, 0}, {1.0f, 0.16f, 0.6f}, 0, -12));
    for (int row = 0; row < 3; ++row) {
        if (gCoarse) {  // a bar per row of keys
            engine::AppendMesh(m, Box(),
                               At({0, 0.0f + 0.04f * float(row), 0.18f - 0.17f * float(row)},
                                  {0.85f, 0.08f, 0.13f}, 0, -12));
            continue;
        }
        for (int col = 0; col < 5; ++col)
            engine::AppendMesh(m, Box(),
                               At({-0.36f + 0.18f * float(col), 0.0f + 0.04f * float(row),
                                   0.18f - 0.17f * float(row)},
                                  {0.13f, 0.08f, 0.13f}, 0, -12));
    }
    for (float x : {-0.38f, 0.38f})
        for (float z : {-0.2f, 0.2f})
            engine::AppendMesh(m, Box(), At({x, -0.35f, z}, {0.07f, 0.3f, 0.07f}));
}

std::shared_ptr<Mesh> Build(EnemyType type, bool coarse) {
    gCoarse = coarse;
    auto m = std::make_shared<Mesh>();
    switch (type) {
        case EnemyType::Worm:
            Worm(*m);
            break;
        case EnemyType::Trojan:
            Trojan(*m);
            break;
        case EnemyType::Backdoor:
            Backdoor(*m);
            break;
        case EnemyType::Adware:
            Adware(*m);
            break;
        case EnemyType::Ransomware:
            Ransomware(*m);
            break;
        case EnemyType::Spyware:
            Spyware(*m);
            break;
        case EnemyType::Rootkit:
            Rootkit(*m);
            break;
        case EnemyType::Keylogger:
            Keylogger(*m);
            break;
    }
    if (m->vertices.empty()) engine::AppendMesh(*m, Sphere(), mat4(1));
    m->RecalculateBounds();
    gCoarse = false;
    return m;
}
}  // namespace

std::shared_ptr<engine::Mesh> EnemyMesh(EnemyType type) {
    static std::array<std::shared_ptr<Mesh>, 8> meshes{};
    const size_t i = size_t(type) < meshes.size() ? size_t(type) : 0;
    if (!meshes[i]) {
        meshes[i] = Build(EnemyType(int(i)), false);
        // The same shape with fewer facets, which the low quality levels draw for a crowd.
        meshes[i]->coarse = Build(EnemyType(int(i)), true);
    }
    return meshes[i];
}

}  // namespace scenes
