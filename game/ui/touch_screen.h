// TouchScreen: whether a screen is a phone's or a tablet's, which gets the touch layouts
// (controls a finger can press, texts an eye reads at arm's length), and the interface units
// those layouts are made in.
#pragma once

#include "engine/core/math.h"

namespace engine {
class World;
}

struct TouchScreen {
    // Interface units per logical pixel in a touch layout: a control of 88 units is the 44
    // logical pixels a finger needs, a 24-unit text the 12 an eye needs.
    static constexpr float kUnitsPerPixel = 2;
    // A screen counts as a touch screen when it draws each logical pixel with two device pixels
    // or more and its short side is below kMaxShortSide (a tablet's is 820 or so, a
    // high-density laptop's 900 or more). A desktop window (scale 1) keeps the full layout at
    // any size.
    static constexpr float kMinDeviceScale = 2;
    static constexpr float kMaxShortSide = 900;  // logical pixels

    static bool Is(engine::Vec2 screenPixels, float deviceScale);
    // The world's engine's screen, false without an engine.
    static bool Of(const engine::World& world);
    // The interface's size in touch units: the screen's logical size times kUnitsPerPixel.
    static engine::Vec2 Units(engine::Vec2 screenPixels, float deviceScale);
    static engine::Vec2 UnitsOf(const engine::World& world);
};
