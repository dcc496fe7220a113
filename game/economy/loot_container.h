// LootContainer: one row of the mission's loot panel: count, kind, total value, sell-all button.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "game/progress/game_types.h"

namespace engine {
class Text;
}

class LootContainer : public engine::Component {
  public:
    Loot loot = Loot::Emails;  // set in the scene
    // Every active label of the row, in hierarchy order, gathered at start. Slots: [0] count,
    // [1] kind name, [2] left as the scene wrote it, [3] total value.
    std::vector<engine::Text*> texts;

    // Redraws the row; nothing before the row has started.
    void UpdateText();
    // Sells every unit of the kind; a sale that would pass the largest balance sells only the
    // units that fit and keeps the rest.
    void Sell();

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    // What the row last drew from: a count or a research result changed anywhere redraws it.
    int32_t shownCount_ = 0;
    uint32_t shownResearch_ = 0;
};
