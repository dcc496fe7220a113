// Flash: fade and swell.
#include "game/ui/flash.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"

// Remembers the image's starting alpha and the engine time, then works out alpha and scale afresh
// from elapsed time each update, holding the final look once the lifetime is over.
void Flash::Start() {
    startedAt_ = world().time().time;
    if (auto* image = GetComponent<engine::Image>()) alpha_ = image->color.a;
}

void Flash::Update() {
    const float t = std::clamp(float(world().time().time - startedAt_) / seconds, 0.0f, 1.0f);
    if (auto* image = GetComponent<engine::Image>()) image->color.a = alpha_ * (1 - t);
    transform().localScale = engine::Vec3(1 + grow * t, 1 + grow * t, 1);
}
