// Graphic, Text and Image: the drawable widgets. Game code sets them; the renderer reads them.
#pragma once

#include <string>

#include "engine/ui/color.h"
#include "engine/ui/ui_element.h"

namespace engine {

class Graphic : public UiElement {
  public:
    static constexpr uint32_t kKind = ui_kind::kElement | ui_kind::kGraphic;
    using KindClass = Graphic;

    Color color{1, 1, 1, 1};
    // Whether a pointer on this graphic lands on it (and so stops reaching the world).
    bool raycastTarget;
    // Drawn over the 3D view at its object's position (upright, sized by the object's world
    // scale and distance) rather than in a canvas tree: labels that float over the field.
    bool worldSpace = false;
    // World-space only: drawn at its reference size times the canvas scale, whatever its
    // distance, so a name reads the same near and far.
    bool worldFixedSize = false;

    // What the renderer draws: color, tinted by a Button on the same object when this is
    // its image, with alpha times the enclosing groups' alpha from the last layout.
    Color drawColor() const;

  protected:
    explicit Graphic(bool raycast) : raycastTarget(raycast) { AddEngineKinds(kKind); }
};

// Horizontal then vertical placement of the text inside its rect.
enum class TextAlign {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

class Text : public Graphic {
  public:
    static constexpr uint32_t kKind = Graphic::kKind | ui_kind::kText;
    using KindClass = Text;
    Text() : Graphic(false) { AddEngineKinds(kKind); }

    std::string text;
    float fontSize = 32;  // reference units; times pixelScale().y on screen
    TextAlign alignment = TextAlign::Center;
};

class Image : public Graphic {
  public:
    static constexpr uint32_t kKind = Graphic::kKind | ui_kind::kImage;
    using KindClass = Image;
    Image() : Graphic(true) { AddEngineKinds(kKind); }

    std::string icon;      // a named symbol the renderer draws over the colour; empty: none
    float fillAmount = 1;  // 0..1, filled from the left; drawing only, hit tests use the rect
};

}  // namespace engine
