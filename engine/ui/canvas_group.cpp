// CanvasGroup: how nested groups combine.
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {

void ApplyGroup(const CanvasGroup& g, GroupState& s) {
    if (!g.enabled()) return;
    if (g.ignoreParentGroups) s = GroupState{};
    s.alpha *= g.alpha;
    s.interactable = s.interactable && g.interactable;
    s.blocksRaycasts = s.blocksRaycasts && g.blocksRaycasts;
}

namespace {
// Top-down, so an ignoring group resets what the groups above it said.
void Fold(const GameObject& o, GroupState& s) {
    if (o.parent()) Fold(*o.parent(), s);
    for (const auto& c : o.components())
        if (auto* g = AsComponent<CanvasGroup>(c.get())) ApplyGroup(*g, s);
}
}  // namespace

GroupState EffectiveGroupState(const GameObject& object) {
    GroupState s;
    Fold(object, s);
    return s;
}

}  // namespace engine
