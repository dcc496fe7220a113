// SpawnTouch: mine placement. While enabled, a tap on one of the field's "SpawnPoint" pads
// places a land mine at the pad's centre; the director switches it off once no mine may be
// placed (TheTower::mineUnlocked false).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

class SpawnTouch : public engine::Component {
  public:
    static constexpr float MAX_RAY_DISTANCE = 100;

    // A placed mine waits on the field: set on placement, cleared when an enemy touches a
    // mine. Nothing reads it.
    bool hasSpawned = false;
    std::string mine;  // prefab of the land mine, set in the scene
    // The layers the tap's ray can hit: the pads' own, so an enemy or a mine standing on a
    // pad does not hide it.
    uint32_t rayMask = 1u;

    // Casts one ray, only in a step in which the pointer was pressed on the field (a press
    // on a widget never reaches it).
    void Spawn();

    // Where a pad is drawn (the rect round it, the point a tap places a mine at), for the
    // keyboard's focus; false while no mine can be placed.
    bool PadOnScreen(const engine::GameObject& pad, engine::Rect& ring, engine::Vec2& tapAt) const;

    void Update() override { Spawn(); }
};
