// Lays UI text out in its widget rect: UTF-8, line breaks, word wrap at the rect's width,
// the nine alignments, whole-pixel baselines.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/backend/shared/font_atlas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace engine {

// A glyph on screen, in pixels (y down), with its atlas coordinates.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// Next code point of UTF-8 text from byte `i`, which it moves on; malformed bytes read as
// U+FFFD one byte at a time.
uint32_t NextCodepoint(std::string_view text, size_t& i);

// Appends the glyphs of `text` at `pixelSize` (em size in pixels) laid out in `rect`. Lines
// wrap at spaces when wider than the rect (a word longer than a line is broken); the text
// may overflow the rect at the top and bottom. Code points the atlas lacks show as '?'.
void LayoutText(const FontAtlas& font, std::string_view text, float pixelSize, const Rect& rect,
                TextAlign align, std::vector<GlyphQuad>& out);

}  // namespace engine
