// CanvasGroup: opacity, interactability and raycast blocking for a whole subtree.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_kinds.h"

namespace engine {

class GameObject;

// A group acts on its own object and every descendant. Groups nest: alpha multiplies and
// the two flags AND together up the hierarchy, up to and including the nearest group that
// ignores its parents. Disabled group components have no effect. Alpha is for drawing
// only; hit testing looks at blocksRaycasts.
class CanvasGroup : public Component {
  public:
    static constexpr uint32_t kKind = ui_kind::kGroup;
    using KindClass = CanvasGroup;
    CanvasGroup() { AddEngineKinds(kKind); }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Folds one group into the state inherited from above.
void ApplyGroup(const CanvasGroup& group, GroupState& state);
// The combined state of every group acting on the object, read now from the hierarchy.
GroupState EffectiveGroupState(const GameObject& object);

}  // namespace engine
