// The calls that gameplay code makes into the mission HUD. The HUD fills the slot while it
// lives; outside a mission (no HUD) each call does nothing, as every caller expects.
#pragma once

namespace engine {
class Animator;
}

class HudSlot {
  public:
    virtual void UpdateCurrenciesText() = 0;
    virtual void UpdateHealthBar() = 0;
    virtual void UpdateLootContainer(int lootIndex) = 0;
    // The mission's shock-wave control, shown exactly when the research is complete.
    virtual void ShowShockWaveButton(bool shown) = 0;
    virtual void UpdateCurrentWaveText() = 0;
    virtual void UpdateEnemiesRemainingToSpawn(int amnt) = 0;
    // The hit effect where the tower stands.
    virtual void SpawnClickedVFX() = 0;
    // The wave label's animator, which zooms at each new wave; null when it has none.
    virtual engine::Animator* WaveTextAnimator() = 0;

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
void UpdateCurrentWaveText();
void UpdateEnemiesRemainingToSpawn(int amnt);
void SpawnClickedVFX();
engine::Animator* WaveTextAnimator();
}  // namespace hud
