// Checks a laid-out widget tree the way a player would read it: no text runs out of its box
// (measured with the game's own font and text layout), no two buttons a press could reach
// overlap, and no two texts that both show draw over each other. Needs the window backend's
// font code, not a window.
#pragma once

#include <string>
#include <vector>

#include "engine/backend/shared/font_atlas.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace looktest {

// Loads the game's font once; null when the font file is missing.
const engine::FontAtlas* GameFont();

// Lays the UI out at `screen` and returns one line per fault (empty: the layout reads well).
std::vector<std::string> CheckLayout(engine::World& world, engine::UiSystem& ui,
                                     engine::Vec2 screen, const engine::FontAtlas& font);

}  // namespace looktest
