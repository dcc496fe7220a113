// Icon names the UI uses, drawn as symbols of the UI font: no art files are needed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/backend/shared/font_atlas.h"

namespace engine {

struct IconGlyph {
    uint32_t codepoint = 0;  // 0: nothing to draw (an empty name)
    bool ring = false;       // the fallback: a letter inside a ring
};

// The first symbol the font has for a known name (loot kinds, currencies, stats, common
// controls); else the name's first letter, upper case, in a ring.
IconGlyph ResolveIcon(std::string_view name, const FontAtlas& font);

// Every symbol the table can pick, so the atlas is built with them.
std::span<const uint32_t> IconCodepoints();

}  // namespace engine
