// Text layout: greedy word wrap, then each line placed by the alignment.
#include "engine/backend/shared/text_layout.h"

#include <cmath>

namespace engine {

namespace {

// Null only when the font lacks both the code point and '?'; callers then skip the character.
const Glyph* GlyphFor(const FontAtlas& font, uint32_t cp) {
    if (const Glyph* g = font.Find(cp)) return g;
    return font.Find('?');
}

struct Line {
    size_t end = 0;   // bytes of this line: [start, end)
    size_t next = 0;  // where the next line starts
    float width = 0;  // pixels, trailing spaces left out
};

// One line from `start`, at `k` pixels per base pixel, at most `maxWidth` wide (<= 0: no limit).
Line NextLine(const FontAtlas& font, std::string_view text, size_t start, float k, float maxWidth) {
    // pen includes spaces and inked does not, so a line that ends in spaces is aligned by its
    // visible part.
    float pen = 0, inked = 0;  // inked: width up to the last non-space glyph
    size_t spaceAt = std::string_view::npos;
    float widthAtSpace = 0;
    uint32_t prev = 0;
    size_t i = start;
    while (i < text.size()) {
        const size_t at = i;
        const uint32_t cp = NextCodepoint(text, i);
        // The newline belongs to neither line: this one ends before it and the next starts after
        // it.
        if (cp == '\n') return {at, i, inked};
        if (cp == '\r') continue;
        const Glyph* g = GlyphFor(font, cp);
        if (!g) continue;
        // Kerning counts in the width just as LayoutText applies it when drawing; otherwise lines
        // would be measured and placed differently. The test below allows half a pixel of excess
        // before it wraps.
        const float advance = (g->advance + font.Kerning(prev, cp)) * k;
        if (cp == ' ') {
            spaceAt = at;
            widthAtSpace = inked;
        } else if (maxWidth > 0 && pen + advance > maxWidth + 0.5f && at > start) {
            // Wraps at the last space seen and drops that space. In "one two", if the 'w' does not
            // fit, the line ends at byte 3 and the next starts at byte 4.
            if (spaceAt != std::string_view::npos) return {spaceAt, spaceAt + 1, widthAtSpace};
            // The at > start test above gives each line at least one character, however narrow the
            // rect. Without it the loops in LayoutText would never advance.
            return {at, at, inked};  // one long word: break inside it
        }
        pen += advance;
        if (cp != ' ') inked = pen;
        prev = cp;
    }
    return {text.size(), text.size(), inked};
}

}  // namespace

// Requires i < s.size(), since the first byte is read unchecked.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t j) { return uint32_t(uint8_t(s[j])); };
    const uint32_t b0 = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int n = 1; n <= extra; ++n) {
        // A sequence that is cut short gives up only its first byte, so the text after it is still
        // read: E2 82 'A' yields U+FFFD, U+FFFD, 'A'.
        if (i + size_t(n) >= s.size() || (byte(i + size_t(n)) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC (the euro sign).
        cp = (cp << 6) | (byte(i + size_t(n)) & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

void LayoutText(const FontAtlas& font, std::string_view text, float pixelSize, const Rect& rect,
                TextAlign align, std::vector<GlyphQuad>& out) {
    // Written as a negated comparison so that a NaN size is rejected too.
    if (!font.loaded() || text.empty() || !(pixelSize > 0.5f)) return;
    const float k = pixelSize / FontAtlas::kBaseSize;
    const float maxWidth = rect.width;

    // A first pass only counts lines, because middle and bottom alignment need the block's height
    // before the first line is placed.
    int lines = 0;
    for (size_t s = 0;;) {
        const Line l = NextLine(font, text, s, k, maxWidth);
        ++lines;
        // A final newline adds no empty line: "a\n" counts as one.
        if (l.next >= text.size()) break;
        s = l.next;
    }
    const float lineHeight = font.lineHeight() * k;
    const float blockHeight = float(lines) * lineHeight;
    // Relies on TextAlign listing its values row by row: 5 gives column 2 and row 1, middle right.
    const int column = int(align) % 3;  // 0 left, 1 centre, 2 right
    const int row = int(align) / 3;     // 0 top, 1 middle, 2 bottom
    float top = rect.y;
    if (row == 1) top = rect.y + (rect.height - blockHeight) * 0.5f;
    if (row == 2) top = rect.yMax() - blockHeight;

    float baseline = std::round(top + font.ascent() * k);
    for (size_t s = 0;;) {
        const Line l = NextLine(font, text, s, k, maxWidth);
        float pen = rect.x;
        if (column == 1) pen = rect.x + (rect.width - l.width) * 0.5f;
        if (column == 2) pen = rect.xMax() - l.width;
        // Only the line's start is rounded; the advances after it keep their fractions, so spacing
        // errors do not add up.
        pen = std::round(pen);
        uint32_t prev = 0;
        for (size_t i = s; i < l.end;) {
            const uint32_t cp = NextCodepoint(text, i);
            if (cp == '\r') continue;
            const Glyph* g = GlyphFor(font, cp);
            if (!g) continue;
            pen += font.Kerning(prev, cp) * k;
            if (g->visible)
                out.push_back({pen + g->x0 * k, baseline + g->y0 * k, pen + g->x1 * k,
                               baseline + g->y1 * k, g->u0, g->v0, g->u1, g->v1});
            pen += g->advance * k;
            prev = cp;
        }
        if (l.next >= text.size()) break;
        s = l.next;
        // The step is rounded as well, so each baseline stays on a whole pixel.
        baseline += std::round(lineHeight);
    }
}

}  // namespace engine
