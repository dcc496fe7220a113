// How the mission's objects look: meshes, colours and particle effects, from game_values.h.
// Kept apart from the scene's structure and colliders.
#pragma once

#include "engine/core/game_object.h"
#include "game/scenes/game_values.h"

namespace scenes::looks {

void Ground(engine::GameObject& o);
void SpawnPad(engine::GameObject& o);
void EnemyBody(engine::GameObject& body, const game_values::EnemyTemplate& t);
void EnemyPortal(engine::GameObject& portal);
void Projectile(engine::GameObject& o, const game_values::ProjectileTemplate& t);
void Impact(engine::GameObject& o);

}  // namespace scenes::looks
