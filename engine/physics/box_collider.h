// BoxCollider: a box around the object's (offset) centre, turned with the object.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    // Full local size; in the world it is scaled by the object's lossyScale, axis by axis,
    // and oriented by the object's world rotation.
    Vec3 size{1, 1, 1};

    WorldShape worldShape() const override;
};

}  // namespace engine
