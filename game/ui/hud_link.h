// The calls that gameplay code makes into the mission HUD when one is loaded. Outside a
// mission (no HUD) each call does nothing, as every caller expects.
#pragma once

namespace hud {
void UpdateCurrenciesText();
void UpdateHealthBar();
void UpdateLootContainer(int lootIndex);
// The mission's shock-wave control, shown exactly when the research is complete.
void ShowShockWaveButton(bool shown);
}  // namespace hud
