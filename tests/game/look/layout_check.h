// Checks a laid-out widget tree the way a player would read it: no text runs out of its box
// (measured with the game's own font and text layout), no two buttons a press could reach
// overlap, no two texts that both show draw over each other, nothing a player needs is off the
// screen or under a notice, and on a touch screen nothing is too small to press or read.
// Needs the window backend's font code, not a window.
#pragma once

#include <string>
#include <vector>

#include "engine/backend/shared/font_atlas.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace looktest {

// Loads the game's font once; null when the font file is missing.
const engine::FontAtlas* GameFont();

// What a screen is checked against besides clipped and overlapping widgets. Sizes are in
// logical pixels: screen pixels divided by the device scale (3 on a phone, 2 on a tablet).
struct LayoutRules {
    float deviceScale = 1;
    // A touch screen's sizes: every control at least minControl logical pixels each way, every
    // text at least minText logical pixels high. 0: not checked.
    float minControl = 0;
    float minText = 0;
};

// Lays the UI out at `screen` (pixels) and returns one line per fault (empty: the layout reads
// well). Always checked: no text runs out of its box or off the screen, no two texts or
// reachable buttons overlap, every reachable button lies wholly on the screen, and a notice
// ("Toast") covers no text or button.
std::vector<std::string> CheckLayout(engine::World& world, engine::UiSystem& ui,
                                     engine::Vec2 screen, const engine::FontAtlas& font,
                                     const LayoutRules& rules = {});

}  // namespace looktest
