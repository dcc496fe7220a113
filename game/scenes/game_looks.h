// How the mission's objects look: meshes, colours and particle effects, from game_values.h.
// Kept apart from the scene's structure and colliders.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/scenes/game_values.h"

namespace scenes::looks {

void Ground(engine::GameObject& o);
void SpawnPad(engine::GameObject& o);
// The ring of the tower's range, the glow round the tower and the blast of its fall, built
// at the world origin, where the tower stands.
void RangeAndTower(engine::World& world);
void EnemyBody(engine::GameObject& body, const game_values::EnemyTemplate& t);
// The walk and the health bar of an enemy whose Enemy component is already added.
void EnemyExtras(engine::GameObject& enemy, engine::GameObject& body,
                 const game_values::EnemyTemplate& t);
void EnemyPortal(engine::GameObject& portal);
void Projectile(engine::GameObject& o, const game_values::ProjectileTemplate& t);
void Impact(engine::GameObject& o);

}  // namespace scenes::looks
