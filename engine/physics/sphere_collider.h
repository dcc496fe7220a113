// SphereCollider: a sphere around the object's (offset) centre.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    // Local radius; the world radius is this times the largest axis of the object's lossyScale.
    float radius = 0.5f;

    WorldShape worldShape() const override;
};

}  // namespace engine
