// The UI pass: every root canvas in creation order, each tree depth-first in hierarchy
// order (children later, so on top), drawn in screen pixels as one batch.
//
// Implements:
//   Image  a flat quad in drawColor(), filled from the left by fillAmount; with an icon, the
//          icon's symbol in drawColor() fitted into the rect instead of the quad
//   Text   distance-field glyphs at fontSize x pixelScale().y pixels, aligned in the rect
// Only enabled widgets on active objects that the layout reaches are drawn.
//
// The keyboard and gamepad focus (UiSystem::FocusPoint) shows as a ring round its target,
// over every canvas, while it is shown and its target counts.
//
// World-space widgets (a Text or Image marked worldSpace, such as the floating combat text and
// the hub's station names) are drawn first, under the canvases: each at the point
// where the camera sees its object, upright, sized by its object's world scale (world units
// per reference unit) and its distance, so it reads from any angle. Behind the camera they
// are skipped.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "engine/backend/shared/font_atlas.h"
#include "engine/backend/shared/gles_util.h"
#include "engine/backend/shared/text_layout.h"
#include "engine/core/math.h"
#include "engine/ui/color.h"
#include "engine/ui/rect.h"

namespace engine {

class Camera;
class GameObject;
class Image;
class World;
class Text;
class UiSystem;

class GlesUi {
  public:
    GlesUi() = default;
    // Needs the GL context current.
    ~GlesUi();
    GlesUi(const GlesUi&) = delete;
    GlesUi& operator=(const GlesUi&) = delete;

    // The atlas must outlive this pass; it may be empty (no font: text is skipped).
    bool Init(const FontAtlas& font, std::string* error);
    // Lays the trees out for this screen size first, so the latest changes show.
    // With a world and its camera, their world-space widgets come first.
    void Draw(UiSystem& ui, Vec2 screenSize, const World* world = nullptr,
              const Camera* camera = nullptr);

    size_t lastQuadCount() const { return quads_; }
    // A developer line drawn last, over the top-left corner on a dark strip; empty: none.
    void SetOverlay(const std::string& text) { overlay_ = text; }

  private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
        float mode;
    };
    void Walk(const GameObject& object, bool root);
    void AddWorldWidgets(const World& world, const Camera& camera, Vec2 screenSize,
                         float canvasScale);
    void AddImage(const Image& image, const Rect& rect);
    void AddText(const Text& text, const Rect& rect, float pixelFontSize);
    void AddIcon(const Image& image, const Rect& rect, Color32 color, float clipX);
    void AddFocusRing(const Rect& rect, float scale);
    void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                 Color32 c, float mode, float clipX);

    const FontAtlas* font_ = nullptr;
    GLuint program_ = 0;
    GLint screen_ = -1;
    GLuint vao_ = 0, vbo_ = 0, atlas_ = 0;
    size_t vboBytes_ = 0;
    QuadIndices indices_;
    std::vector<Vertex> vertices_;
    std::vector<GlyphQuad> glyphs_;
    size_t quads_ = 0;
    std::string overlay_;
};

}  // namespace engine
