// Builds the signed-distance glyph atlas with stb_truetype (its one implementation unit).
#define STB_TRUETYPE_IMPLEMENTATION
#include "engine/backend/shared/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Distance units per texel: the field reaches kPadding texels out before it clips to 0.
constexpr unsigned char kOnEdge = 128;
// About 21.33 units per texel: a point 3 texels outside the outline stores about 64, and one 6
// texels outside stores 0.
constexpr float kDistScale = float(kOnEdge) / float(FontAtlas::kPadding);
constexpr int kAtlasWidth = 1024;

struct Bitmap {
    uint32_t codepoint;
    unsigned char* data;  // owned by stb; freed after packing
    int w, h, xoff, yoff;
};

// Bumped whenever the build or the file layout changes.
constexpr uint32_t kCacheFormat = 1;
constexpr char kCacheMagic[8] = {'F', 'D', 'S', 'D', 'F', 'A', 'T', 'L'};

// FNV-1a: xor a byte in, then multiply. Taking the running hash as `h` lets Load chain several
// inputs into one key, so their order matters.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

// Before a Load, every ASCII slot must read as absent; the array's default of 0 would make Find
// index an empty glyphs_.
FontAtlas::FontAtlas() : info_(std::make_unique<stbtt_fontinfo>()) {
    ascii_.fill(-1);
}

// Defined here because unique_ptr needs the complete stbtt_fontinfo to delete it, and the header
// only declares that type.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& fontPath, std::span<const uint32_t> extra,
                     std::string* error, const std::string& cacheDir) {
    fromCache_ = false;
    std::ifstream in(fontPath, std::ios::binary);
    // A member rather than a local: stb keeps a pointer into these bytes, and HasCodepoint still
    // reads through it after Load returns.
    fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (fontData_.empty() || !stbtt_InitFont(info_.get(), fontData_.data(),
                                             stbtt_GetFontOffsetForIndex(fontData_.data(), 0))) {
        if (error) *error = "cannot read the font " + fontPath;
        // Empty font data is what makes HasCodepoint answer false without touching info_.
        fontData_.clear();
        return false;
    }
    const stbtt_fontinfo& font = *info_;
    // Font units to pixels: with 1000 units per em the scale is 0.048, so an ascent of 800 units
    // becomes 38.4 pixels.
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, kBaseSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &asc, &desc, &gap);
    ascent_ = float(asc) * scale;
    descent_ = float(desc) * scale;
    lineGap_ = float(gap) * scale;

    std::vector<uint32_t> wanted;
    for (uint32_t c = 32; c < 127; ++c) wanted.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) wanted.push_back(c);
    wanted.insert(wanted.end(), extra.begin(), extra.end());
    // `extra` may repeat code points from the ranges above. Build keeps this order in glyphs_, and
    // the binary searches there and in Find depend on it being ascending and free of duplicates.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    // The cache is keyed by everything the atlas is built from.
    uint64_t key = 14695981039346656037ull;
    key = Fnv(key, &kCacheFormat, sizeof kCacheFormat);
    key = Fnv(key, fontData_.data(), fontData_.size());
    // sizeof(Glyph) is here because the cache stores the structs as raw bytes. A layout change
    // that keeps the size goes unnoticed by the key and needs a new kCacheFormat.
    const float sizes[] = {kBaseSize,  float(kPadding),    float(kOnEdge),
                           kDistScale, float(kAtlasWidth), float(sizeof(Glyph))};
    key = Fnv(key, sizes, sizeof sizes);
    key = Fnv(key, wanted.data(), wanted.size() * sizeof(uint32_t));
    std::string file;
    if (!cacheDir.empty()) {
        char name[40];
        std::snprintf(name, sizeof name, "font-atlas-%016llx.bin", (unsigned long long)key);
        file = (std::filesystem::path(cacheDir) / name).string();
        fromCache_ = ReadCache(file, key);
    }
    if (!fromCache_) {
        Build(wanted);
        if (!file.empty()) WriteCache(file, key);
    }

    // Derived again after either path, since the cache holds only glyphs and pixels. ASCII code
    // points sort first, so the loop can stop at the first one from 128 up.
    ascii_.fill(-1);
    for (size_t i = 0; i < glyphs_.size() && glyphs_[i].codepoint < 128; ++i)
        ascii_[glyphs_[i].codepoint] = int16_t(i);
    kerning_.assign(95 * 95, 0.0f);
    for (int a = 32; a < 127; ++a)
        for (int b = 32; b < 127; ++b)
            kerning_[size_t((a - 32) * 95 + (b - 32))] =
                float(stbtt_GetCodepointKernAdvance(&font, a, b)) * scale;
    return true;
}

// Reads into locals and assigns the members only after the last check, so a refused file leaves
// the atlas as it was and Load goes on to Build.
bool FontAtlas::ReadCache(const std::string& file, uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char magic[8];
    uint64_t storedKey = 0;
    uint32_t count = 0;
    int32_t w = 0, h = 0;
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(&storedKey), sizeof storedKey);
    in.read(reinterpret_cast<char*>(&count), sizeof count);
    in.read(reinterpret_cast<char*>(&w), sizeof w);
    in.read(reinterpret_cast<char*>(&h), sizeof h);
    // The limits come before the allocations below, so a damaged header cannot ask for huge
    // buffers: the pixels stay within 1024 x 16384 bytes.
    if (!in || std::memcmp(magic, kCacheMagic, sizeof magic) != 0 || storedKey != key ||
        count > 100000 || w != kAtlasWidth || h <= 0 || h > 16384)
        return false;
    std::vector<Glyph> glyphs(count);
    std::vector<uint8_t> pixels(size_t(w) * size_t(h));
    in.read(reinterpret_cast<char*>(glyphs.data()), std::streamsize(count * sizeof(Glyph)));
    in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
    if (!in || in.peek() != std::char_traits<char>::eof()) return false;  // short or too long
    // Find's binary search needs strictly ascending code points; equal neighbours are refused too.
    for (size_t i = 1; i < glyphs.size(); ++i)
        if (glyphs[i].codepoint <= glyphs[i - 1].codepoint) return false;
    glyphs_ = std::move(glyphs);
    pixels_ = std::move(pixels);
    width_ = w;
    height_ = h;
    return true;
}

void FontAtlas::WriteCache(const std::string& file, uint64_t key) const {
    // The error_code overloads report failure instead of throwing. If the folder cannot be made,
    // opening the file fails, the writes do nothing and the `!out` branch returns.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // Written aside, then renamed over: a reader never sees half a file.
    const std::string temp = file + ".tmp";
    {
        // The enclosing block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const uint32_t count = uint32_t(glyphs_.size());
        const int32_t w = width_, h = height_;
        out.write(kCacheMagic, sizeof kCacheMagic);
        out.write(reinterpret_cast<const char*>(&key), sizeof key);
        out.write(reinterpret_cast<const char*>(&count), sizeof count);
        out.write(reinterpret_cast<const char*>(&w), sizeof w);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(glyphs_.data()),
                  std::streamsize(glyphs_.size() * sizeof(Glyph)));
        out.write(reinterpret_cast<const char*>(pixels_.data()), std::streamsize(pixels_.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

// Works in three passes: metrics and distance bitmaps for each code point, then a place for each
// bitmap, then the copy into pixels_ with the quad and texture coordinates filled in. The height
// is known only after packing, so v0 and v1 have to wait for the last pass.
void FontAtlas::Build(const std::vector<uint32_t>& wanted) {
    const stbtt_fontinfo& font = *info_;
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, kBaseSize);
    std::vector<Bitmap> bitmaps;
    glyphs_.clear();
    for (uint32_t cp : wanted) {
        const int index = stbtt_FindGlyphIndex(&font, int(cp));
        // Index 0 is the font's missing-glyph shape; skipping it lets Find return null for that
        // code point. Space is kept regardless.
        if (index == 0 && cp != ' ') continue;
        Glyph g;
        g.codepoint = cp;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&font, index, &adv, &lsb);
        g.advance = float(adv) * scale;
        int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
        if (stbtt_GetGlyphBox(&font, index, &ix0, &iy0, &ix1, &iy1)) {
            g.inkX0 = float(ix0) * scale, g.inkX1 = float(ix1) * scale;
            // Font units run y up, so the top edge iy1 becomes the smaller inkY0: at scale 0.048,
            // a box from 0 to 700 gives inkY0 = -33.6 and inkY1 = 0.
            g.inkY0 = -float(iy1) * scale, g.inkY1 = -float(iy0) * scale;  // y down
        }
        Bitmap b{cp, nullptr, 0, 0, 0, 0};
        b.data = stbtt_GetGlyphSDF(&font, scale, index, kPadding, kOnEdge, kDistScale, &b.w, &b.h,
                                   &b.xoff, &b.yoff);
        // A glyph without an outline, such as a space, yields no bitmap but still enters glyphs_
        // for its advance, with `visible` left false.
        if (b.data) bitmaps.push_back(b);
        glyphs_.push_back(g);
    }

    // Shelf packing, tallest first, one texel apart.
    std::vector<size_t> order(bitmaps.size());
    // Indices are sorted, not the bitmaps, so places[i] still belongs to bitmaps[i].
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return bitmaps[a].h > bitmaps[b].h; });
    struct Place {
        int x, y;
    };
    std::vector<Place> places(bitmaps.size());
    int x = 1, y = 1, shelf = 0;
    for (size_t i : order) {
        const Bitmap& b = bitmaps[i];
        // At x = 1000 a bitmap 30 wide would need 1031 columns, so it opens a new shelf. With a
        // shelf 60 high at y = 1, the next starts at y = 62, leaving one empty row between them.
        if (x + b.w + 1 > kAtlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        places[i] = {x, y};
        x += b.w + 1;
        shelf = std::max(shelf, b.h);
    }
    width_ = kAtlasWidth;
    // The extra 1 keeps an empty row at the bottom: y = 500 with a shelf of 40 needs 541 rows and
    // gets 1024.
    height_ = NextPow2(y + shelf + 1);
    pixels_.assign(size_t(width_) * size_t(height_), 0);

    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        for (int row = 0; row < b.h; ++row)
            std::copy_n(b.data + row * b.w, b.w,
                        pixels_.begin() +
                            (size_t(places[i].y + row) * size_t(width_) + size_t(places[i].x)));
        // The search finds an exact match, because each bitmap's code point was also pushed to
        // glyphs_ in the first pass.
        auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), b.codepoint,
                                   [](const Glyph& g, uint32_t cp) { return g.codepoint < cp; });
        Glyph& g = *it;
        g.visible = true;
        // The offsets run from the pen to the bitmap's corner and include the padding, so this
        // quad is larger than the ink box.
        g.x0 = float(b.xoff), g.y0 = float(b.yoff);
        g.x1 = float(b.xoff + b.w), g.y1 = float(b.yoff + b.h);
        g.u0 = float(places[i].x) / float(width_), g.v0 = float(places[i].y) / float(height_);
        g.u1 = float(places[i].x + b.w) / float(width_),
        g.v1 = float(places[i].y + b.h) / float(height_);
        // The bitmap came from stb's allocator and goes back through it, once its pixels are
        // copied.
        stbtt_FreeSDF(b.data, nullptr);
    }
}

bool FontAtlas::HasCodepoint(uint32_t cp) const {
    return !fontData_.empty() && stbtt_FindGlyphIndex(info_.get(), int(cp)) != 0;
}

// ASCII is a table lookup, the rest a binary search. The pointer refers into glyphs_, so it holds
// only until a later Load replaces them.
const Glyph* FontAtlas::Find(uint32_t cp) const {
    if (cp < 128) return ascii_[cp] < 0 ? nullptr : &glyphs_[size_t(ascii_[cp])];
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), cp,
                               [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
    return it != glyphs_.end() && it->codepoint == cp ? &*it : nullptr;
}

float FontAtlas::Kerning(uint32_t a, uint32_t b) const {
    if (a < 32 || a > 126 || b < 32 || b > 126 || kerning_.empty()) return 0;
    // Row is the left character, column the right: for 'A' (65) and 'V' (86) the index is 33 * 95
    // + 54 = 3189.
    return kerning_[size_t((a - 32) * 95 + (b - 32))];
}

}  // namespace engine
