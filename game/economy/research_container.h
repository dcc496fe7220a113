// ResearchContainer: one row of the hub's research menu: the costs, the start button, the
// progress bar, the time left and the state of one research, which it starts when paid.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/color.h"
#include "game/economy/research_manager.h"
#include "game/progress/game_types.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class ResearchContainer : public engine::Component {
  public:
    // Seconds of game clock between redraws while a research runs.
    static constexpr float RESFRESH_RATE = 1.0f;

    // Set in the scene.
    Research research = Research::Pwned;
    engine::Image* progressBar = nullptr;  // its horizontal scale is the progress, 0..1
    // Child 0: the cost group (children 0 Bitcoin, 1 loot, 2 Ethereum, each holding a label);
    // child 1: the panel shown once the research has started.
    engine::GameObject* buttonContainer = nullptr;

    ResearchInfo info;  // this research's entry, copied when the row starts
    // Every active label of the row, in hierarchy order, gathered at start. Slots used:
    // [1] time, [4] completion label, [5] percentage, [6] state label.
    std::vector<engine::Text*> texts;
    double lastRefresh = 0;         // game-clock time of the last redraw
    bool isResearchActive = false;  // this row has shown the research running

    // Look, set in the scene: the time's colour outside a run (a run draws it grey), and the
    // cost labels' colours when the balance covers them or falls short.
    engine::Color timeColor{1, 1, 1, 1};
    engine::Color affordableColor{1, 1, 1, 1};
    engine::Color shortColor{1, 0.4f, 0.4f, 1};

    // Redraws the row from the record; nothing before the row has started.
    void UpdateContainer();
    // The start button's handler: pays every cost and starts the research, or shows why not.
    void StartResearch();

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    // What the row last drew from. Any change (a start anywhere, a loaded record, a balance
    // that now covers a cost or no longer does) redraws it at once.
    struct Shown {
        uint32_t startBits = 0;  // the start time's bits: a NaN still compares equal
        uint8_t state = 0;
        uint8_t affordable = 0;  // one bit per cost item
        bool operator==(const Shown&) const = default;
    };
    Shown Observe() const;

    engine::Button* startButton_ = nullptr;
    Shown shown_;
};
