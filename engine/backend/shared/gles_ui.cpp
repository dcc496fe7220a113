// UI pass: walks the widget trees as the layout does and batches quads, glyphs and rings.
#include "engine/backend/shared/gles_ui.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/backend/shared/gles_shaders.h"
#include "engine/backend/shared/icons.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Draws the interface as one batch of quads in screen pixels. Init builds the program, atlas
// texture and vertex layout, and must succeed before Draw. Draw refills vertices_ each time with
// world-space widgets, canvas trees, the focus ring and the overlay line, then uploads them and
// issues a single draw call. Whatever is appended later lands on top, so the order of these steps
// is the stacking order. Shapes reach the batch through AddQuad, whose mode tells the fragment
// shader how to work out coverage.
GlesUi::~GlesUi() {
    if (program_) glDeleteProgram(program_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (atlas_) glDeleteTextures(1, &atlas_);
}

// Returns false only when the program fails to build, before any texture or buffer is made. The
// atlas pixels are uploaded here once, while font_ keeps serving glyph lookups and layout later.
bool GlesUi::Init(const FontAtlas& font, std::string* error) {
    font_ = &font;
    program_ = BuildProgram("ui", shaders::kUiVertex, shaders::kUiFragment, error);
    if (!program_) return false;
    screen_ = glGetUniformLocation(program_, "uScreen");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Rows hold one byte per texel, so with the default alignment of 4 a width that is not a
    // multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font.loaded())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, font.pixels().data());
    else {
        // One empty texel keeps the texture valid without a font. Flat quads do not sample it, and
        // text and icons are skipped.
        const uint8_t none = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &none);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // Each pointer call stores the bound vbo_ in vao_, so Draw gets the whole layout back by
    // binding vao_ alone. The locations must match kUiVertex.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, mode)));
    // The index buffer binding belongs to the vertex array, so this has to happen while vao_ is
    // bound.
    indices_.Bind(1024);
    glBindVertexArray(0);
    vertices_.reserve(1024 * 4);
    glyphs_.reserve(256);
    return true;
}

// Corners go in as top-left, top-right, bottom-right, bottom-left, the order the shared indices
// rely on. Empty quads and those wholly right of clipX add nothing; callers without a limit pass
// 1e30.
void GlesUi::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     Color32 c, float mode, float clipX) {
    if (x0 >= clipX || x1 <= x0 || y1 <= y0) return;
    if (x1 > clipX) {
        // Texture coordinates are cut in proportion, so a symbol is cropped and not squeezed: x
        // from 100 to 200 clipped at 150 turns u 0..1 into 0..0.5. This must precede the change to
        // x1.
        u1 = u0 + (u1 - u0) * (clipX - x0) / (x1 - x0);
        x1 = clipX;
    }
    vertices_.push_back({x0, y0, u0, v0, c.r, c.g, c.b, c.a, mode});
    vertices_.push_back({x1, y0, u1, v0, c.r, c.g, c.b, c.a, mode});
    vertices_.push_back({x1, y1, u1, v1, c.r, c.g, c.b, c.a, mode});
    vertices_.push_back({x0, y1, u0, v1, c.r, c.g, c.b, c.a, mode});
}

void GlesUi::AddIcon(const Image& image, const Rect& r, Color32 color, float clipX) {
    const IconGlyph icon = ResolveIcon(image.icon, *font_);
    const Glyph* g = icon.codepoint ? font_->Find(icon.codepoint) : nullptr;
    const float side = std::min(r.width, r.height);
    const Vec2 c = r.center();
    float fit = side * 0.86f;  // the symbol's outline fills most of the square
    if (icon.ring) {
        const float h = side * 0.47f;
        // The shader takes the radius from uv and fades the ring out at 0.96. With side 100 the
        // half extent is 47, so the outer radius is about 45 pixels.
        AddQuad(c.x - h, c.y - h, c.x + h, c.y + h, -1, -1, 1, 1, color, shaders::kUiRing, clipX);
        fit = side * 0.46f;
    }
    if (!g || !g->visible) return;
    const float inkW = g->inkX1 - g->inkX0, inkH = g->inkY1 - g->inkY0;
    // The larger ink side fills fit: ink of 20 by 40 with fit 86 gives k = 2.15, so 43 by 86
    // pixels. The floor of 1 avoids a division by zero.
    const float k = fit / std::max({inkW, inkH, 1.0f});
    // The outline's centre lands on the rect's centre.
    const float ox = c.x - (g->inkX0 + g->inkX1) * 0.5f * k;
    const float oy = c.y - (g->inkY0 + g->inkY1) * 0.5f * k;
    // Scale and origin come from the ink box, but the quad spans the glyph's own box, which is
    // what the atlas coordinates cover.
    AddQuad(ox + g->x0 * k, oy + g->y0 * k, ox + g->x1 * k, oy + g->y1 * k, g->u0, g->v0, g->u1,
            g->v1, color, shaders::kUiGlyph, clipX);
}

void GlesUi::AddImage(const Image& image, const Rect& r) {
    const Color32 c = image.drawColor().ToBytes();
    if (c.a == 0 || r.width <= 0 || r.height <= 0) return;
    // A rect at x 40, 200 wide and filled to 0.25, is cut at x 90. Icons get the same cut.
    const float clipX = r.x + r.width * Clamp01(image.fillAmount);
    // Without a loaded font an image with an icon falls through to the flat quad.
    if (!image.icon.empty() && font_->loaded()) {
        AddIcon(image, r, c, clipX);
        return;
    }
    AddQuad(r.x, r.y, r.xMax(), r.yMax(), 0, 0, 0, 0, c, shaders::kUiSolid, clipX);
}

void GlesUi::AddText(const Text& text, const Rect& rect, float pixelFontSize) {
    const Color32 c = text.drawColor().ToBytes();
    if (c.a == 0 || text.text.empty() || !font_->loaded()) return;
    // glyphs_ is scratch space shared with the overlay in Draw; clearing it keeps its storage.
    glyphs_.clear();
    LayoutText(*font_, text.text, pixelFontSize, rect, text.alignment, glyphs_);
    for (const GlyphQuad& q : glyphs_)
        AddQuad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, c, shaders::kUiGlyph, 1e30f);
}

// The same reach as UiSystem's layout: active objects, a switched-off nested canvas hides
// its tree, children in order after their parent.
void GlesUi::Walk(const GameObject& o, bool root) {
    // A separate pass, because the canvas may come after an image in the component list and must
    // hide that image too.
    for (const auto& comp : o.components()) {
        const Component* c = comp.get();
        if (!root)
            if (auto* cv = AsComponent<Canvas>(c); cv && !cv->enabled()) return;
    }
    for (const auto& comp : o.components()) {
        const Component* c = comp.get();
        if (!c->enabled()) continue;
        if (auto* image = AsComponent<Image>(c))
            AddImage(*image, image->screenRect());
        else if (auto* text = AsComponent<Text>(c))
            AddText(*text, text->screenRect(), text->fontSize * text->pixelScale().y);
    }
    // Skipping a child skips its whole subtree.
    for (const GameObject* child : o.children())
        if (child->activeSelf() && !child->destroyRequested()) Walk(*child, false);
}

void GlesUi::AddWorldWidgets(const World& world, const Camera& camera, Vec2 screenSize,
                             float canvasScale) {
    // The field of view is taken as vertical, in degrees, and pairs with the screen height below.
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    for (const auto& owned : world.objects()) {
        const GameObject& o = *owned;
        if (!o.activeInHierarchy() || o.destroyRequested()) continue;
        const Text* text = nullptr;
        const Image* image = nullptr;
        const RectTransform* rect = nullptr;
        for (const auto& comp : o.components()) {
            const Component* c = comp.get();
            if (!c->enabled()) continue;
            if (auto* t = AsComponent<Text>(c); t && t->worldSpace) text = t;
            if (auto* i = AsComponent<Image>(c); i && i->worldSpace) image = i;
            if (auto* r = AsComponent<RectTransform>(c)) rect = r;
        }
        if (!text && !image) continue;
        const Vec3 v = camera.WorldToViewportPoint(o.transform.position());
        // Also keeps points at or behind the camera away from the division by v.z.
        if (v.z <= camera.nearClip) continue;
        // Pixels per reference unit: the object's world units per unit, seen at its distance,
        // or the canvas scale for a fixed size.
        const bool fixed = (text && text->worldFixedSize) || (image && image->worldFixedSize);
        // For a 60 degree view, 1080 pixels of height, scale 0.01 and distance 10, k is 10.8 /
        // 11.55, about 0.94 pixels per unit.
        const float k =
            fixed ? canvasScale : o.transform.lossyScale().y * screenSize.y / (2 * v.z * tanHalf);
        const Vec2 size = (rect ? rect->sizeDelta : Vec2(100, 100)) * k;
        // Viewport y runs upwards and the UI's runs downwards: 0.75 of 1080 becomes 270.
        const Vec2 centre{v.x * screenSize.x, (1 - v.y) * screenSize.y};
        const Rect r{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
        // The image goes first so that text on the same object stays readable over it.
        if (image) AddImage(*image, r);
        if (text) AddText(*text, r, text->fontSize * k);
    }
}

void GlesUi::AddFocusRing(const Rect& r, float scale) {
    // A light band with a dark edge on both sides, so it reads on pale and dark buttons alike.
    const float band = std::max(3.0f, 6 * scale), edge = std::max(1.0f, 2 * scale);
    // The side strips stop short of the top and bottom ones, so a translucent colour covers each
    // corner once.
    const auto frame = [this](Rect o, float w, Color32 c) {
        AddQuad(o.x, o.y, o.xMax(), o.y + w, 0, 0, 0, 0, c, shaders::kUiSolid, 1e30f);
        AddQuad(o.x, o.yMax() - w, o.xMax(), o.yMax(), 0, 0, 0, 0, c, shaders::kUiSolid, 1e30f);
        AddQuad(o.x, o.y + w, o.x + w, o.yMax() - w, 0, 0, 0, 0, c, shaders::kUiSolid, 1e30f);
        AddQuad(o.xMax() - w, o.y + w, o.xMax(), o.yMax() - w, 0, 0, 0, 0, c, shaders::kUiSolid,
                1e30f);
    };
    const auto grow = [](Rect o, float by) {
        return Rect{o.x - by, o.y - by, o.width + 2 * by, o.height + 2 * by};
    };
    const Color32 dark{10, 20, 30, 220}, light{255, 214, 64, 255};
    // At scale 1 the rect grows by 10, 8 and 2 pixels: dark from 10 to 8, light from 8 to 2, dark
    // from 2 to the target's edge.
    frame(grow(r, band + 2 * edge), edge, dark);
    frame(grow(r, band + edge), band, light);
    frame(grow(r, edge), edge, dark);
}

// Sets no blending, depth or framebuffer state, so the caller's settings apply.
void GlesUi::Draw(UiSystem& ui, Vec2 screenSize, const World* world, const Camera* camera) {
    // Laid out at most once per frame, and only when a step or a change made it stale.
    ui.SetScreenSize(screenSize);
    // Must precede the walks below, which read the widgets' screen rectangles.
    ui.EnsureLayout();
    vertices_.clear();
    if (world && camera) AddWorldWidgets(*world, *camera, screenSize, ui.scaleFactor());
    for (const Canvas* canvas : ui.canvases())
        if (UiSystem::IsRootCanvas(*canvas)) Walk(canvas->gameObject(), true);
    Vec2 tapAt;
    Rect ring;
    if (ui.FocusPoint(tapAt, &ring)) AddFocusRing(ring, ui.scaleFactor());
    if (!overlay_.empty() && font_->loaded()) {
        const float px = std::max(14.0f, screenSize.y / 45);
        // Allows 0.6 of the font size per byte: 40 bytes at 20 pixels make a strip 500 wide and 30
        // high.
        const Rect strip{0, 0, px * 0.6f * float(overlay_.size()) + px, px * 1.5f};
        AddQuad(strip.x, strip.y, strip.xMax(), strip.yMax(), 0, 0, 0, 0, {0, 0, 0, 170},
                shaders::kUiSolid, 1e30f);
        glyphs_.clear();
        const Rect inside{px * 0.5f, px * 0.25f, strip.width, px};
        LayoutText(*font_, overlay_, px, inside, TextAlign::Left, glyphs_);
        for (const GlyphQuad& q : glyphs_)
            AddQuad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, {255, 255, 255, 255},
                    shaders::kUiGlyph, 1e30f);
    }
    // Stored before the early return, so lastQuadCount reports 0 for an empty frame.
    quads_ = vertices_.size() / 4;
    if (quads_ == 0) return;

    glUseProgram(program_);
    glUniform2f(screen_, screenSize.x, screenSize.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(vao_);
    StreamVertices(vbo_, vboBytes_, vertices_.data(), vertices_.size() * sizeof(Vertex));
    // Comes after binding vao_, and grows the indices when this frame has more quads than before.
    indices_.Bind(quads_);
    glDrawElements(GL_TRIANGLES, GLsizei(quads_ * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

}  // namespace engine
