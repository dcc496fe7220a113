// Looks of the upgrade rows beyond the texts their rows write: a purchase the player cannot
// afford looks unavailable before it is pressed (pressing still gives the row's refusal), and
// a stat row previews what its next level gives.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/color.h"
#include "game/progress/game_types.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// A purchase's look: dims the buy button and reds its price while the player is short of its
// cost. The button stays pressable. Each row kind says what it costs.
class AffordLook : public engine::Component {
  public:
    engine::Image* button = nullptr;  // the buy button's background
    engine::Text* price = nullptr;    // its caption
    engine::Color priceShort = engine::Color::FromBytes(255, 110, 100);
    float dim = 0.45f;  // the background's brightness while unaffordable

    void Start() override;
    void ListBindings(engine::BindingList& out) const override;
    bool affordable() const { return affordable_; }

  protected:
    void Show(bool can);  // redraws only on a change

  private:
    engine::Color buttonColour_{1, 1, 1, 1};
    engine::Color priceColour_{1, 1, 1, 1};
    bool affordable_ = true;
    bool drawn_ = false;
};

// On a stat row: the next level's price against the Bitcoin balance.
class StatAffordLook : public AffordLook {
  public:
    Stat stat = Stat::Attack;

    void Update() override;
};

// On a stat row: "→ value" of the next level beside the row's value label ("" at the top),
// and, where the row has no value label of its own (the hub's), the value now.
class StatPreview : public engine::Component {
  public:
    Stat stat = Stat::Attack;
    engine::Text* next = nullptr;
    engine::Text* current = nullptr;  // optional

    void Update() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    int shownLevel_ = -1;
    float shownValue_ = 0;
    float shownCurrent_ = 0;
};

// On a vault row: "N Bitcoin each", the kind's unit price, which research can raise.
class LootUnitPrice : public engine::Component {
  public:
    Loot loot = Loot::Emails;
    engine::Text* label = nullptr;

    void Update() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    int shown_ = -1;
};

// On a panel of choices (the quality levels): the current choice is bright and underlined.
class QualityMarks : public engine::Component {
  public:
    std::vector<engine::Image*> buttons;     // by level
    std::vector<engine::GameObject*> marks;  // by level
    engine::Color on{1, 1, 1, 1};
    engine::Color off{0.5f, 0.5f, 0.5f, 1};

    void Update() override;
    void ListBindings(engine::BindingList& out) const override;
};

// On an ability row: the ability's cost in its own currency; a video's "Use" also needs a video
// the advert service can show now (none offline or before it is ready).
class AbilityAffordLook : public AffordLook {
  public:
    Ability ability = Ability::BoostMorale;

    void Update() override;
};

// On a research row: its start button while the research has not started and one of its costs
// is not covered. Once started, the row's own button state shows the run.
class ResearchAffordLook : public AffordLook {
  public:
    Research research = Research::Pwned;

    void Update() override;
};

// On a vault row, one per button: sell with no stock, a conversion with less than it takes.
class LootStockLook : public AffordLook {
  public:
    Loot loot = Loot::Emails;
    int need = 1;  // units the press takes at least

    void Update() override;
};

// On the mission menu: "Reset Wave" at wave 0 pays nothing and resets nothing.
class ResetWaveLook : public AffordLook {
  public:
    void Update() override;
};

// On a research row: the progress bar grows over its caption while it shows two lines
// ("100%" and "Researched"), so the text stays inside the bar.
class ResearchBarLook : public engine::Component {
  public:
    engine::Text* percentage = nullptr;
    engine::RectTransform* frame = nullptr;
    engine::GameObject* caption = nullptr;  // "Progress", above the bar
    float lowTop = 0.6f, highTop = 0.96f;   // the frame's top, as a fraction of the row

    void Update() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    int shown_ = -1;
};
