// TouchScreen: the test on the screen's logical size.
#include "game/ui/touch_screen.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/runtime/engine.h"

bool TouchScreen::Is(engine::Vec2 screenPixels, float deviceScale) {
    // The scale test rejects zero, so the division below is sound. A 1170 by 2532 screen at scale
    // 3 has a short side of 390 and passes.
    if (deviceScale < kMinDeviceScale || screenPixels.x <= 0 || screenPixels.y <= 0) return false;
    return std::min(screenPixels.x, screenPixels.y) / deviceScale < kMaxShortSide;
}

bool TouchScreen::Of(const engine::World& world) {
    const engine::Engine* engine = engine::Engine::Of(world);
    return engine && Is(engine->input().screenSize, engine->input().deviceScale);
}

engine::Vec2 TouchScreen::Units(engine::Vec2 screenPixels, float deviceScale) {
    // A scale under 1, zero included, counts as 1; 1170 pixels at scale 3 make 780 units.
    return screenPixels / std::max(deviceScale, 1.0f) * kUnitsPerPixel;
}

engine::Vec2 TouchScreen::UnitsOf(const engine::World& world) {
    const engine::Engine* engine = engine::Engine::Of(world);
    if (!engine) return {1920, 1080};
    return Units(engine->input().screenSize, engine->input().deviceScale);
}
