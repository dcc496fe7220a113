// Small builders for the scenes' widgets: an interface root, rects, labels, images, buttons.
#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace scenes {

struct Place {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{100, 100};
};
// Fills the parent's rect.
inline Place Fill() {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}
// A box of `size` anchored at a point of the parent (0..1, y up), moved by `offset`.
inline Place At(engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset = {0, 0}) {
    return {anchor, anchor, {0.5f, 0.5f}, offset, size};
}
// A box of `size` whose corner `pivot` sits at `anchor` of the parent, moved by `offset`.
inline Place Corner(engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 size,
                    engine::Vec2 offset = {0, 0}) {
    return {anchor, anchor, pivot, offset, size};
}
// A row across the parent's width less `inset` each side, `top` units below its top edge.
inline Place RowAcross(float top, float height, float inset) {
    return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * inset, height}};
}
// A box at the left of a row, `x` units from its left edge.
inline Place LeftInRow(float x, float width, float height) {
    return Corner({0, 0.5f}, {0, 0.5f}, {width, height}, {x, 0});
}

// The advert banner's strip at the top centre of every scene, in reference units; what sits
// at the top centre is laid out below it.
inline constexpr engine::Vec2 kBannerStripSize{640, 56};

// The scene's interface root: tagged "UIRoot", with a canvas at the reference resolution.
engine::GameObject& MakeUiRoot(engine::World& world);
// The UI input dispatcher, named "EventSystem".
engine::GameObject& MakeEventSystem(engine::World& world);
engine::GameObject& MakeRect(engine::World& world, engine::GameObject& parent, std::string name,
                             const Place& place);
engine::Text& MakeLabel(engine::World& world, engine::GameObject& parent, std::string name,
                        const Place& place, std::string text, float fontSize,
                        engine::Color color = {1, 1, 1, 1},
                        engine::TextAlign align = engine::TextAlign::Center);
engine::Image& MakeImage(engine::World& world, engine::GameObject& parent, std::string name,
                         const Place& place, engine::Color color, std::string icon = {});
// A button with a background image and a centred label.
engine::Button& MakeButton(engine::World& world, engine::GameObject& parent, std::string name,
                           const Place& place, std::string label, engine::Color background,
                           float fontSize = 36);

// Registers the interface's flash at a balance ("BalanceFlash": a gold glow that fades) and
// puts a UI_VFX_FromTo on `balance` that shows it there; the game shows it when a reward is
// paid.
void AddBalanceFlash(engine::World& world, engine::GameObject& balance);

// Puts a ButtonVFX on every button of the world that has none: each press shows a ripple at
// the button ("ButtonBurst", its own interface layer, gone 2 s later).
void AddButtonEffects(engine::World& world);

}  // namespace scenes
