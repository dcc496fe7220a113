// RectTransform: where a widget sits inside its parent's rect, in reference units.
#pragma once

#include "engine/ui/ui_element.h"

namespace engine {

// Inputs follow the usual UI-editor convention, y UP: anchor and pivot (0,0) are the
// bottom-left of the parent, (1,1) its top-right, and a positive anchoredPosition.y moves
// the widget up. Only the computed screenRect() is in pointer coordinates (y down).
//
// The widget's rect: the anchor box is the part of the parent's rect between anchorMin and
// anchorMax; the size is the anchor box's size plus sizeDelta; the pivot lands on the
// anchor box's point at `pivot`, moved by anchoredPosition. The object's
// transform.localScale (x, y) then scales the widget and its children around the pivot.
// transform.localPosition is not used by the layout.
// An object under a canvas without a RectTransform fills its parent's rect, as if stretched
// with its pivot at the centre; its localScale still applies.
class RectTransform : public UiElement {
  public:
    static constexpr uint32_t kKind = ui_kind::kElement | ui_kind::kRect;
    using KindClass = RectTransform;
    RectTransform() { AddEngineKinds(kKind); }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // reference units
    Vec2 sizeDelta{100, 100};     // reference units

    // Both anchors at once (a point anchor or a stretched box).
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent's rect exactly.
    void Stretch() {
        SetAnchors({0, 0}, {1, 1});
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

}  // namespace engine
