// The tower's state in light: its hit points in the colour it glows (cyan when whole, through
// amber to red as they fall) and a white-hot flash when a hit lands. Only light changes: the
// tower keeps its shape and the scale its stats give it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class MeshRenderer;
}

// In the mission, beside the tower's glow shell. Restores the tower's own light when it goes.
class TowerLight : public engine::Component {
  public:
    engine::Vec3 whole{0.02f, 0.14f, 0.28f};      // emissive at full hit points
    engine::Vec3 low{0.55f, 0.04f, 0.0f};         // and at none
    engine::Vec3 lowColour{0.75f, 0.12f, 0.08f};  // the surface's colour at none
    engine::Vec3 flash{0.4f, 0.3f, 0.25f};        // added at the moment of a hit, fading out
    float flashSeconds = 0.3f;                    // engine time
    float glow = 1.0f;                            // the tower's glow strength, doubled by a flash
    engine::MeshRenderer* shell = nullptr;        // the translucent shell: glows in the same light

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // 0 (no hit points) to 1 (whole), as last shown.
    float shownHealth() const { return health_; }
    // 1 at a hit, falling to 0 over flashSeconds.
    float shownFlash() const { return flash_; }

  private:
    engine::MeshRenderer* Tower() const;

    float lastHitpoint_ = 0;
    double flashedAt_ = -1e9;
    float health_ = 1;
    float flash_ = 0;
    engine::Vec3 restEmissive_{0, 0, 0};
    engine::Vec4 restColour_{1, 1, 1, 1};
    float restGlow_ = 0;
    bool rested_ = false;
};
