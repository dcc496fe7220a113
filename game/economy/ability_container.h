// AbilityContainer: one row that offers an ability: a button that casts it, its price or the
// word "Use", and a time label with the cool-down length or the running active / cool-down time.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "game/progress/game_types.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class BaseAbility;

class AbilityContainer : public engine::Component {
  public:
    static constexpr double REFRESH_RATE = 1.0;  // seconds of total play time between redraws

    AbilityContainer() = default;
    // Outside a scene build the component wakes as it is added: the ability comes with it.
    explicit AbilityContainer(Ability a) : ability(a) {}

    Ability ability = Ability::BoostMorale;  // set in the scene
    BaseAbility* baseAbility = nullptr;      // on the persistent object, found at start
    engine::Button* button = nullptr;        // the first button of the row; casts the ability
    engine::Image* currencyImage = nullptr;  // the image on the button; never changed here
    // Every active label of the row, in hierarchy order, gathered at start. Slots: [2] price
    // (under the button's child 0), [3] word (the button's child 1), [4] time.
    std::vector<engine::Text*> texts;
    double lastRefresh = 0;  // total play time of the last redraw

    void UpdateContainer();
    // The button's handler: casts a ready ability, redraws, then runs the cast listeners when
    // the cast went through (the cost was paid and the cool-down started).
    void OnCast();
    // What a successful cast sets off besides the ability itself (the shock wave, the mine
    // placement): bound in the scene.
    void AddCastListener(std::function<void()> listener);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    // What starting does (find the ability, gather the labels, bind the button), done once:
    // at start, or earlier when the row is first shown.
    void Setup();

    bool setUp_ = false;
    // What the row last drew: a cast elsewhere, a reloaded record or an end of the active
    // time redraws it at once instead of at the next refresh.
    float shownCast_ = -1;
    bool shownReady_ = false;
    bool shownActive_ = false;
    std::vector<std::function<void()>> castListeners_;
};
