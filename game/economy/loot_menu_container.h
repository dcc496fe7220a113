// LootMenuContainer: one row of the hub's loot menu: a kind's count, a button that sells every
// unit, and buttons that turn ten units into five of the next kind up or twenty of the next
// kind down. The rows of the nine kinds are siblings in Loot order.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "game/progress/game_types.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class LootMenuContainer : public engine::Component {
  public:
    static constexpr int32_t CONVERT_COST = 10;  // units taken by a conversion
    static constexpr int32_t CONVERT_UP = 5;     // units of the next kind up
    static constexpr int32_t CONVERT_DOWN = 20;  // units of the next kind down

    // Set in the scene.
    Loot loot = Loot::Emails;
    engine::Text* lootAmount = nullptr;
    engine::Button* sellButton = nullptr;
    engine::Text* sellButtonText = nullptr;
    engine::Button* convertDown = nullptr;  // not interactable on the first kind
    engine::Button* convertUp = nullptr;    // not interactable on the last kind

    void UpdateContainer();
    // Sells every unit; a sale that would pass the largest balance sells only the units whose
    // price fits and keeps the rest.
    void Sell();
    // Ten units to the neighbouring kind; with no neighbour that way nothing is taken.
    void Convert(bool up);

    void Start() override;
    void Update() override;
    void OnMessage(std::string_view message) override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    int32_t shownCount_ = -1;
    uint32_t shownResearch_ = 0;
};
