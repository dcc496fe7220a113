// StatContainer: one row of the mission's upgrade panel: a stat's name, price, level and value,
// and the button that buys its next level.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/progress/game_types.h"

namespace engine {
class Button;
class Text;
class World;
}  // namespace engine

class StatContainer : public engine::Component {
  public:
    Stat stat = Stat::Attack;  // set in the scene
    int maxLevel = 0;          // GetStatMaxLevel(stat), taken at start
    // Every active label of the row, in hierarchy order, gathered at start. Slots: [0] stat
    // name, [1] price (the purchase button's caption), [2] level, [3] current value.
    std::vector<engine::Text*> texts;

    void UpdateText();
    // The purchase button's handler: one level for its price, or a pop-up when short.
    void LevelUp();

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    // What the row last drew: a level bought elsewhere or a boost that starts or ends redraws it.
    int shownLevel_ = -1;
    float shownValue_ = 0;
};

// Reports every stat-level achievement that `newLevel` has reached (repeats are harmless, so a
// level bought anywhere still earns its tier), then the all-stats one when every stat is at 30.
void ReportStatLevelAchievements(const engine::World& world, int newLevel);
// The refusal both upgrade rows show when the balance is below the price.
void ShowNotEnoughBitcoin();
// The purchase both upgrade rows make: the next level of `stat` below `maxLevel`, paid in
// Bitcoin. Nothing without a tower, a stat helper or a level to sell; the refusal when short.
// True when the level was bought (paid and raised).
bool BuyStatLevel(Stat stat, int maxLevel);
