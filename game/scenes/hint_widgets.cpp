// The hint box: values from hint_values.h.
#include "game/scenes/hint_widgets.h"

#include <string>

#include "game/scenes/hint_values.h"
#include "game/scenes/widgets.h"

namespace scenes {

namespace v = hint_values;

FirstHints& BuildFirstHints(engine::World& world, engine::GameObject& parent,
                            FirstHints::Place place, engine::Vec2 size, engine::Vec2 offset) {
    // The component stays on an empty holder: the box itself is hidden between hints.
    engine::GameObject& holder = MakeRect(world, parent, "FirstHints", Fill());
    engine::Button& box = MakeButton(world, holder, "FirstHint",
                                     Corner({0, 0}, {0, 0}, size, offset), "", v::kPanel, v::kFont);
    engine::GameObject& o = box.gameObject();
    engine::Text& text = *o.FindChild("Label")->GetComponent<engine::Text>();
    text.color = v::kText;
    // The text clears the edge bar and the box's sides.
    auto* rt = text.GetComponent<engine::RectTransform>();
    rt->anchoredPosition = {v::kEdgeWidth / 2, 0};
    rt->sizeDelta = {-v::kEdgeWidth - 40, -12};
    MakeImage(world, o, "Edge", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {v::kEdgeWidth, 0}}, v::kEdge)
        .raycastTarget = false;
    o.SetActive(false);
    FirstHints& hints = holder.AddComponent<FirstHints>();
    hints.place = place;
    hints.panel = &o;
    hints.button = &box;
    hints.label = &text;
    hints.seconds = v::kSeconds;
    for (size_t i = 0; i < hints.texts.size(); ++i) hints.texts[i] = std::string(v::kTexts[i]);
    return hints;
}

}  // namespace scenes
