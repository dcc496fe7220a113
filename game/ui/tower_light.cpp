// The tower's light follows its hit points; a drop of them is a hit and flashes.
#include "game/ui/tower_light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/progress/the_tower.h"

engine::MeshRenderer* TowerLight::Tower() const {
    return TheTower::Instance ? TheTower::Instance->GetComponent<engine::MeshRenderer>() : nullptr;
}

void TowerLight::Start() {
    lastHitpoint_ = TheTower::Instance ? TheTower::Instance->Hitpoint : 0;
    if (engine::MeshRenderer* r = Tower()) {
        restEmissive_ = r->emissive;
        restGlow_ = r->glow;
        restColour_ = r->color;
        rested_ = true;
    }
}

void TowerLight::Update() {
    const TheTower* tower = TheTower::Instance;
    if (!tower) return;
    const double now = world().time().time;
    // A drop of the hit points is a hit (the director resets them upwards at the start). Under
    // a stream of hits the flash blinks rather than staying lit, so the light still tells the
    // hit points.
    if (tower->Hitpoint < lastHitpoint_ - 1e-6f && now - flashedAt_ >= 2.0 * flashSeconds)
        flashedAt_ = now;
    lastHitpoint_ = tower->Hitpoint;
    const float full = TheTower::StatsSlot ? TheTower::StatsSlot->FullHitpoints() : 0;
    health_ = full > 0 ? std::clamp(tower->Hitpoint / full, 0.0f, 1.0f) : 1.0f;
    const float since = float(now - flashedAt_);
    flash_ = since >= 0 && since < flashSeconds ? 1 - since / flashSeconds : 0;
    // Red rises quickly below half, so a tower in danger reads at a glance.
    const float danger = 1 - std::sqrt(health_);
    const engine::Vec3 light = glm::mix(whole, low, danger) + flash * flash_;
    const float strength = glow * (1 + 0.8f * flash_);
    if (engine::MeshRenderer* r = Tower()) {
        r->emissive = light;
        r->glow = strength;
        if (rested_)
            r->color =
                engine::Vec4(glm::mix(engine::Vec3(restColour_), lowColour, danger), restColour_.w);
    }
    if (shell) {
        shell->emissive = light * 0.5f;
        shell->glow = strength * 0.5f;
    }
}

void TowerLight::OnDestroy() {
    if (!rested_) return;
    if (engine::MeshRenderer* r = Tower()) {
        r->emissive = restEmissive_;
        r->glow = restGlow_;
        r->color = restColour_;
    }
}
