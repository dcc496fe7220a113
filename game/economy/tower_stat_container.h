// TowerStatContainer: one row of the hub's tower menu: a stat's level and the button that buys
// its next level for the price on the button.
#pragma once

#include "engine/core/component.h"
#include "game/progress/game_types.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class TowerStatContainer : public engine::Component {
  public:
    // Set in the scene.
    Stat stat = Stat::Attack;
    engine::Text* levelText = nullptr;
    engine::Text* bitcoinCostText = nullptr;  // the price, or "Maxed"
    engine::Text* panelGoldText = nullptr;    // the tower menu's Bitcoin balance
    engine::Image* statIcon = nullptr;        // never changed by the row
    engine::Button* levelUpBtn = nullptr;

    // Redraws level, colour, button state and price from the record.
    void UpdateContainer();
    // One level for its price, or a pop-up when short. Reports every stat-level achievement
    // the new level has reached, as the mission's rows do.
    void LevelUp();

    void Start() override;
    void Update() override;
    void OnMessage(std::string_view message) override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    int shownLevel_ = -1;  // a level bought elsewhere (the mission, a load) redraws the row
};
