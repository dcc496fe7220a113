// The ability rows of the hub's and the mission's ability menus, stacked from the top of a
// parent rect. Each row is an object "AbilityRow_<Ability name>" (e.g. "AbilityRow_LandMine")
// with an AbilityContainer, a title, a short description, the button "CastButton" (child 0
// "Price": currency icon and "x<cost>"; child 1 "Word": "Use", "Active!" or "Cool Down") and
// the time label.
//
// The sets. Mission: the two boosts, the land mine, the two rewarded videos, and the shock
// wave last (its row is hidden until the research is complete, so hiding it leaves no gap);
// compact rows, so six fit the mission's panel. Hub: the two boosts and the two rewarded
// videos; a boost's active time runs on play time everywhere, so a boost bought just before a
// mission carries into it, while the mine and the shock wave need the field.
#pragma once

#include <span>

#include "engine/core/world.h"
#include "game/progress/game_types.h"

class AbilityContainer;

namespace scenes {

enum class AbilityRowSet { Hub, Mission };

// The abilities a set offers, top to bottom.
std::span<const Ability> AbilityRowsOf(AbilityRowSet set);

// A touch row's height with its gap, for the panel that holds them.
inline constexpr float kTouchAbilityRowPitch = 118;
// `touch`: rows for a touch screen's panel (TouchScreen units), a finger's height each.
// `columns`: rows side by side, left to right then down, for a wide panel.
void BuildAbilityRows(engine::World& world, engine::GameObject& parent, AbilityRowSet set,
                      bool touch = false, int columns = 1);

// The row of `ability` among parent's children, or null.
AbilityContainer* FindAbilityRow(const engine::GameObject& parent, Ability ability);

}  // namespace scenes
