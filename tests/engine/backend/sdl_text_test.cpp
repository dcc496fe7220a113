// Text and icons of the window backend: UTF-8, wrapping, alignment, the icon table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backend/shared/font_atlas.h"
#include "engine/backend/shared/icons.h"
#include "engine/backend/shared/text_layout.h"

namespace engine {
namespace {

// Loads the atlas on the first call and hands the same one to every test here. It is never
// deleted, so the reference holds until the process ends. The check inside the lambda is an EXPECT
// because ASSERT returns void and cannot stand in a lambda that returns a pointer.
const FontAtlas& Font() {
    static const FontAtlas* font = [] {
        auto* f = new FontAtlas;
        std::string error;
        EXPECT_TRUE(f->Load(FD_FONT_PATH, IconCodepoints(), &error)) << error;
        return f;
    }();
    return *font;
}

std::vector<GlyphQuad> Layout(std::string_view text, float size, Rect rect,
                              TextAlign align = TextAlign::TopLeft) {
    std::vector<GlyphQuad> out;
    LayoutText(Font(), text, size, rect, align, out);
    return out;
}

// Lines at a 20-pixel size: glyph centres more than half a line apart belong to different lines.
size_t LineCount(const std::vector<GlyphQuad>& glyphs) {
    std::vector<float> centres;
    for (const GlyphQuad& q : glyphs) centres.push_back((q.y0 + q.y1) * 0.5f);
    std::sort(centres.begin(), centres.end());
    size_t lines = centres.empty() ? 0 : 1;
    // Each comparison adds 0 or 1. Sorted centres 8, 10, 14, 34, 36 have gaps 2, 4, 20, 2, so one
    // gap passes 12 and the count is 2. Without the sort, glyphs of one line at differing heights
    // could not be told from a line change.
    for (size_t i = 1; i < centres.size(); ++i) lines += centres[i] - centres[i - 1] > 12;
    return lines;
}

TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    const Case cases[] = {
        {"A", {0x41}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x9C\x89", {0x2709}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},                        // cut short at the end
        {"\x80z", {0xFFFD, 'z'}},                  // a stray continuation byte
        {"\xE2\x28\xA1", {0xFFFD, 0x28, 0xFFFD}},  // a lead byte without its continuation
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        // The loop has no increment: NextCodepoint moves i itself, and must consume at least one
        // byte even when malformed, or this never ends. For E2 28 A1 the lead byte alone becomes
        // U+FFFD, 28 is read again as itself, and A1 is a stray continuation.
        for (size_t i = 0; i < c.text.size();) got.push_back(NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
}

TEST(TextLayout, WrapsAtSpacesWhenWiderThanTheRect) {
    const Rect wide{0, 0, 1000, 100}, narrow{0, 0, 90, 100};
    EXPECT_EQ(LineCount(Layout("alpha beta gamma", 20, wide)), 1u);
    const auto wrapped = Layout("alpha beta gamma", 20, narrow);
    EXPECT_EQ(LineCount(wrapped), 3u);
    // 5 + 4 + 5 letters.
    EXPECT_EQ(wrapped.size(), 14u);  // spaces carry no glyph; nothing is lost
    for (const GlyphQuad& q : wrapped) EXPECT_LT(q.x1, 90 + FontAtlas::kPadding);
    // An explicit break, and a word longer than the line broken inside.
    EXPECT_EQ(LineCount(Layout("one\ntwo", 20, wide)), 2u);
    // A lower bound, since where the 20 letters break depends on the font's widths.
    EXPECT_GE(LineCount(Layout("Supercalifragilistic", 20, {0, 0, 60, 100})), 3u);
}

TEST(TextLayout, PlacesTheBlockByItsAlignment) {
    const Rect r{100, 50, 400, 200};
    for (int a = 0; a < 9; ++a) {
        // The cast relies on the enum's order: a % 3 is the column (left, centre, right) and a / 3
        // the row (top, middle, bottom). So 5 means right column, middle row.
        const auto align = TextAlign(a);
        SCOPED_TRACE(a);
        const auto glyphs = Layout("Wall", 40, r, align);
        ASSERT_EQ(glyphs.size(), 4u);
        // The extremes start inverted so that the first quad replaces all four.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const GlyphQuad& q : glyphs) {
            x0 = std::min(x0, q.x0), x1 = std::max(x1, q.x1);
            y0 = std::min(y0, q.y0), y1 = std::max(y1, q.y1);
        }
        // Gaps between the drawn quads and the rect's edges, measured inwards on each side. A
        // block centred across has equal left and right gaps, whatever its width.
        const float left = x0 - r.x, right = r.xMax() - x1;
        const float top = y0 - r.y, bottom = r.yMax() - y1;
        switch (a % 3) {
            case 0:
                EXPECT_LT(left, 5) << left;
                break;
            case 1:
                EXPECT_NEAR(left, right, 4);
                break;  // side bearings differ a little
            case 2:
                EXPECT_LT(right, 15) << right;
                break;
        }
        // The vertical bounds are looser because quads enclose the letters, not the whole line.
        // "Wall" has nothing below the baseline, so room kept there for descenders counts into the
        // bottom gap.
        switch (a / 3) {
            case 0:
                EXPECT_LT(top, 15) << top;
                break;
            case 1:
                EXPECT_NEAR(top, bottom, 15);
                break;
            case 2:
                EXPECT_LT(bottom, 25) << bottom;
                break;
        }
    }
}

TEST(TextLayout, MissingGlyphsShowAsAQuestionMark) {
    const auto missing = Layout("\xE4\xB8\x80", 20, {0, 0, 100, 100});  // U+4E00, not in the font
    const auto question = Layout("?", 20, {0, 0, 100, 100});
    ASSERT_EQ(missing.size(), 1u);
    ASSERT_EQ(question.size(), 1u);
    // A quad carries no codepoint, so the same atlas corner is the proof that both texts drew the
    // same glyph.
    EXPECT_EQ(missing[0].u0, question[0].u0);
    EXPECT_EQ(missing[0].v0, question[0].v0);
}

TEST(Icons, NamesPickASymbolTheFontHasOrALetterInARing) {
    struct Case {
        const char* name;
        uint32_t codepoint;
        bool ring;
    };
    // A symbol the font has comes back without a ring, even as a second choice. With none, the
    // name's first letter is raised to a capital and ringed, as "zebra" gives Z. An empty name has
    // no letter to fall back on and gives 0.
    const Case cases[] = {
        {"mail", 0x2709, false},     // ✉
        {"bitcoin", 0x0243, false},  // no ₿ in the font: Ƀ
        {"ethereum", 0x039E, false},
        {"piggy", 0x26C3, false},  // no pig: coins
        {"bank", 0x2302, false},   // no bank building: ⌂
        {"key", 'K', true},        // neither ⚿ nor 🔑
        {"passport", 'P', true},
        {"zebra", 'Z', true},  // not in the table
        {"", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IconGlyph g = ResolveIcon(c.name, Font());
        EXPECT_EQ(g.codepoint, c.codepoint);
        EXPECT_EQ(g.ring, c.ring);
        // 0 means no icon, so there is no glyph to look up.
        if (g.codepoint) {
            EXPECT_NE(Font().Find(g.codepoint), nullptr);
        }
    }
}

}  // namespace
}  // namespace engine
