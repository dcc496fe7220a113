// HUD calls: forwarded to the mission HUD when a mission scene is loaded, else nothing.
#include "game/ui/hud_link.h"

#include "engine/core/game_object.h"
#include "game/ui/game_ui.h"

namespace hud {

void UpdateCurrenciesText() {
    if (GameUI* ui = GameUI::Instance) ui->UpdateCurrenciesText();
}

void UpdateHealthBar() {
    if (GameUI* ui = GameUI::Instance) ui->UpdateHealthBar();
}

void UpdateLootContainer(int lootIndex) {
    if (GameUI* ui = GameUI::Instance) ui->UpdateLootContainer(lootIndex);
}

void ShowShockWaveButton(bool shown) {
    GameUI* ui = GameUI::Instance;
    if (ui && ui->shockWaveBtn && ui->shockWaveBtn->activeSelf() != shown)
        ui->shockWaveBtn->SetActive(shown);
}

}  // namespace hud
