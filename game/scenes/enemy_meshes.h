// One procedural mesh per enemy kind, each about a unit box round the origin and facing
// +Z, so the kinds read apart by shape as well as colour.
#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "game/progress/game_types.h"

namespace scenes {

// Built once per kind and shared.
std::shared_ptr<engine::Mesh> EnemyMesh(EnemyType type);

}  // namespace scenes
