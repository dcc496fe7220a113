// Tower mesh: shared corners, so the recomputed normals light the edges smoothly.
#include "game/progress/tower_body.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

// Copies the constant corner and triangle tables into a new mesh, then derives bounds and normals,
// which need those lists filled. Attaching reuses the object's filter or adds one, and replaces
// the mesh it held.
std::shared_ptr<engine::Mesh> BuildTowerMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices.assign(kTowerCorners.begin(), kTowerCorners.end());
    mesh->triangles.assign(kTowerTriangles.begin(), kTowerTriangles.end());
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    return mesh;
}

void AttachTowerMesh(engine::GameObject& object) {
    auto* filter = object.GetComponent<engine::MeshFilter>();
    if (!filter) filter = &object.AddComponent<engine::MeshFilter>();
    filter->mesh = BuildTowerMesh();
}
