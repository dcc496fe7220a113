// Glyph atlas of the UI font: signed-distance glyphs built once with stb_truetype, so one
// single-channel texture draws crisp text and icons at every size.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

// One glyph. Boxes are in pixels at FontAtlas::kBaseSize, relative to the pen on the
// baseline, y down.
struct Glyph {
    uint32_t codepoint = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;              // atlas, normalised
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;              // quad, the distance padding included
    float inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;  // outline only: for centring icons
    float advance = 0;
    bool visible = false;  // has an outline (a space has none)
};

class FontAtlas {
  public:
    static constexpr float kBaseSize = 48;  // em size, pixels, the field is built at
    static constexpr int kPadding = 6;      // texels of distance around each glyph

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Printable ASCII, Latin-1 and `extra` (the symbols and icons the game uses). Code points
    // the font lacks are skipped; text falls back to '?' for them.
    // With a cache folder, the glyphs and pixels are read from a file there when one was
    // built from the same font bytes, sizes and code points; otherwise built and written
    // there (a cache that cannot be read or written is rebuilt or skipped, never an error).
    bool Load(const std::string& fontPath, std::span<const uint32_t> extra, std::string* error,
              const std::string& cacheDir = {});
    // Whether the last Load found its glyphs in the cache.
    bool fromCache() const { return fromCache_; }
    bool loaded() const { return !glyphs_.empty(); }

    // Whether the font itself has the code point (checked in its cmap).
    bool HasCodepoint(uint32_t cp) const;
    // The atlas glyph, or null when it was not built.
    const Glyph* Find(uint32_t cp) const;
    // Pair kerning at base size; printable ASCII pairs only, 0 otherwise.
    float Kerning(uint32_t a, uint32_t b) const;

    float ascent() const { return ascent_; }    // above the baseline, positive
    float descent() const { return descent_; }  // below the baseline, negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

  private:
    void Build(const std::vector<uint32_t>& wanted);
    bool ReadCache(const std::string& file, uint64_t key);
    void WriteCache(const std::string& file, uint64_t key) const;

    std::vector<unsigned char> fontData_;
    std::unique_ptr<stbtt_fontinfo> info_;
    std::vector<Glyph> glyphs_;         // sorted by code point
    std::array<int16_t, 128> ascii_{};  // index into glyphs_, -1 when absent
    std::vector<float> kerning_;        // 95 x 95 printable ASCII pairs
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    bool fromCache_ = false;
};

}  // namespace engine
