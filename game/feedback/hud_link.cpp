// HUD calls: forwarded to the HUD in the slot, else nothing.
#include "game/feedback/hud_link.h"

namespace hud {

namespace {
// Borrowed, not owned: nothing here deletes the HUD or notices its end, so the HUD has to be taken
// out with Fill(nullptr) before it is destroyed.
HudSlot* filled = nullptr;
}

void Fill(HudSlot* slot) {
    filled = slot;
}

HudSlot* Filled() {
    return filled;
}

void UpdateCurrenciesText() {
    if (filled) filled->UpdateCurrenciesText();
}

void UpdateHealthBar() {
    if (filled) filled->UpdateHealthBar();
}

void UpdateLootContainer(int lootIndex) {
    if (filled) filled->UpdateLootContainer(lootIndex);
}

void ShowShockWaveButton(bool shown) {
    if (filled) filled->ShowShockWaveButton(shown);
}

void UpdateCurrentWaveText() {
    if (filled) filled->UpdateCurrentWaveText();
}

void UpdateEnemiesRemainingToSpawn(int amnt) {
    if (filled) filled->UpdateEnemiesRemainingToSpawn(amnt);
}

void SpawnClickedVFX() {
    if (filled) filled->SpawnClickedVFX();
}

// Null has two meanings here, an empty slot or a HUD whose label has no animator, so the result
// needs a test before use.
engine::Animator* WaveTextAnimator() {
    return filled ? filled->WaveTextAnimator() : nullptr;
}

}  // namespace hud
