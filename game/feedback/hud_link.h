// The calls that gameplay code makes into the mission HUD. The HUD fills the slot while it
// lives; outside a mission (no HUD) each call does nothing, as every caller expects.
#pragma once

class HudSlot {
  public:
    virtual void UpdateCurrenciesText() = 0;
    virtual void UpdateHealthBar() = 0;
    virtual void UpdateLootContainer(int lootIndex) = 0;
    // The mission's shock-wave control, shown exactly when the research is complete.
    virtual void ShowShockWaveButton(bool shown) = 0;

  protected:
    ~HudSlot() = default;
};

namespace hud {
// The HUD that the calls reach, or null for none.
void Fill(HudSlot* slot);
HudSlot* Filled();

void UpdateCurrenciesText();
void UpdateHealthBar();
void UpdateLootContainer(int lootIndex);
void ShowShockWaveButton(bool shown);
}  // namespace hud
