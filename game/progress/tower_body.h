// The tower's body: a unit square pillar, base centred on the origin, open at the bottom.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/math.h"

namespace engine {
class GameObject;
struct Mesh;
}  // namespace engine

inline constexpr std::array<engine::Vec3, 8> kTowerCorners{{
    {-0.5f, 0, -0.5f},
    {0.5f, 0, -0.5f},
    {0.5f, 0, 0.5f},
    {-0.5f, 0, 0.5f},
    {-0.5f, 1, -0.5f},
    {0.5f, 1, -0.5f},
    {0.5f, 1, 0.5f},
    {-0.5f, 1, 0.5f},
}};

// Four sides, then the top; every triangle faces outwards. No bottom face.
inline constexpr std::array<uint32_t, 30> kTowerTriangles{
    0, 4, 1, 4, 5, 1,  // z = -0.5
    1, 5, 2, 5, 6, 2,  // x = 0.5
    2, 6, 3, 6, 7, 3,  // z = 0.5
    3, 7, 0, 7, 4, 0,  // x = -0.5
    4, 7, 5, 7, 6, 5,  // top
};

std::shared_ptr<engine::Mesh> BuildTowerMesh();
// Builds the mesh and gives it to a mesh holder on the object (added if missing).
void AttachTowerMesh(engine::GameObject& object);
