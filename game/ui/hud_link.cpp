// HUD calls: forwarded to the mission HUD when a mission scene is loaded.
#include "game/ui/hud_link.h"

// No mission HUD exists in this build yet: there is nothing to redraw.
namespace hud {
void UpdateCurrenciesText() {}
void UpdateHealthBar() {}
void UpdateLootContainer(int) {}
void ShowShockWaveButton(bool) {}
}  // namespace hud
