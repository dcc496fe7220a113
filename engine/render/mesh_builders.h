// Procedural meshes for the scenes: box, sphere, cylinder, disc and plane, centred on the origin.
#pragma once

#include <memory>

#include <glm/mat4x4.hpp>

#include "engine/render/mesh.h"

namespace engine {

// Flat-shaded box of the given full size.
std::shared_ptr<Mesh> MakeBox(const Vec3& size);
// Smooth sphere: `segments` around the Y axis (at least 3), `rings` from pole to pole (at least 2).
std::shared_ptr<Mesh> MakeSphere(float radius, int segments = 24, int rings = 16);
// Cylinder along Y from -height/2 to height/2: smooth side, flat caps.
std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments = 24);
// Disc in the XZ plane facing +Y.
std::shared_ptr<Mesh> MakeDisc(float radius, int segments = 32);
// Rectangle in the XZ plane facing +Y: width along X, depth along Z.
std::shared_ptr<Mesh> MakePlane(float width, float depth);

}  // namespace engine

namespace engine {

// Cone along Y from its base at -height/2 to its tip at height/2, with a flat base.
std::shared_ptr<Mesh> MakeCone(float radius, float height, int segments = 16);
// Adds `part`, moved by `transform` (no mirroring), to `into`; normals follow the transform.
// Builds a shape of several pieces as one mesh, so it is drawn as one.
void AppendMesh(Mesh& into, const Mesh& part, const glm::mat4& transform);

}  // namespace engine

namespace engine {

// Flat ring (annulus) in the XZ plane facing +Y, between the two radii.
std::shared_ptr<Mesh> MakeRing(float innerRadius, float outerRadius, int segments = 64);

}  // namespace engine
