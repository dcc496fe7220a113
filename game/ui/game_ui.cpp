// GameUI: the mission HUD's labels, hit-point bar, panels, loot rows and hit effect.
#include "game/ui/game_ui.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/binding_list.h"
#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/formatting.h"
#include "game/economy/loot_container.h"
#include "game/economy/stats_helper.h"
#include "game/mission/game_manager.h"
#include "game/mission/loot_manager.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"

// Draws the mission HUD from the tower's record and the mission's managers, each label and bar
// being rewritten when its operation is called. Start registers the HUD, looks up the bar's parts
// and the loot rows, and draws the first values; the later operations rely on those lookups and
// skip whatever was not found. Hit effects are the one thing driven by time: SpawnClickedVFX shows
// a copy and stamps it, and Update hides it again, which makes it free for the next hit.
GameUI* GameUI::Instance = nullptr;

namespace {

// Per channel, alpha included, t limited to 0..1; exact at both ends, so a full bar is
// precisely the healthy colour.
engine::Color Blend(const engine::Color& a, const engine::Color& b, float t) {
    // Limiting t here keeps the colour within its two ends even when hit points exceed the maximum
    // and the caller's fraction is above 1.
    t = engine::Clamp01(t);
    const float s = 1 - t;
    return {a.r * s + b.r * t, a.g * s + b.g * t, a.b * s + b.b * t, a.a * s + b.a * t};
}

// The longest 32-bit value, -2147483648, needs 12 characters with its terminator, so the buffer
// holds any wave or enemy count.
void SetDigits(engine::Text* label, int value) {
    if (!label) return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    label->text.assign(buf);
}

}  // namespace

void GameUI::Start() {
    Instance = this;
    hud::Fill(this);
    UpdateCurrenciesText();
    if (hitpointBar) {
        hitpointBarTrans = hitpointBar->GetComponent<engine::RectTransform>();
        hitpointImage = hitpointBar->GetComponent<engine::Image>();
    }
    // Comes after the lookups above, because the bar's colour and width are skipped while its
    // image and transform are still null.
    UpdateHealthBar();
    if (hitpointText) hitpointText->color = firewallNormal;

    lootContainers.clear();
    if (lootContainer) {
        lootContainers.resize(size_t(lootContainer->childCount()), nullptr);
        for (int i = 0; i < lootContainer->childCount(); ++i) {
            // Rows are kept by child position, so a loot index is also the row's place under the
            // container; a child without a LootContainer leaves a null that UpdateLootContainer
            // skips.
            engine::GameObject* row = lootContainer->GetChild(i);
            lootContainers[size_t(i)] = row->GetComponent<LootContainer>();
            row->SetActive(false);
        }
    }
    // Runs once the rows are gathered and hidden; done earlier, a row shown by unlocking would be
    // hidden again by the loop above.
    if (LootManager* loot = LootManager::Instance)
        for (int i = 0; i < 3; ++i) loot->UnlockLoot(i);
    NavigateTo(0);
}

void GameUI::OnDestroy() {
    // Cleared only if it still points here, so a HUD that has already taken over is not
    // unregistered when the old one goes.
    if (Instance == this) Instance = nullptr;
    if (hud::Filled() == this) hud::Fill(nullptr);
}

void GameUI::ShowShockWaveButton(bool shown) {
    if (shockWaveBtn && shockWaveBtn->activeSelf() != shown) shockWaveBtn->SetActive(shown);
}

// Shows one panel and hides the rest. An index outside the list hides them all, with no button
// selected and no sound played.
void GameUI::NavigateTo(int menuIndex) {
    for (int i = 0; i < int(panels.size()); ++i) {
        engine::GameObject* panel = panels[size_t(i)];
        if (i != menuIndex) {
            if (panel) panel->SetActive(false);
            continue;
        }
        if (panel) panel->SetActive(true);
        if (i < int(buttons.size()) && buttons[size_t(i)]) buttons[size_t(i)]->Select();
        if (TheTower* tower = TheTower::Instance) tower->ButtonSelectAudio();
    }
}

void GameUI::UpdateCurrenciesText() {
    const TheTower* tower = TheTower::Instance;
    if (!tower) return;
    for (int c = 0; c < kCurrencyCount; ++c) {
        if (size_t(c) >= currenciesText.size() || !currenciesText[size_t(c)]) continue;
        // The labels and the record's balances are separate lists that may differ in length, so a
        // currency missing from either is passed over.
        if (size_t(c) >= tower->Currencies.size()) continue;
        currenciesText[size_t(c)]->text =
            StatsHelper::ToReadable(int(tower->Currencies[size_t(c)]));
    }
}

void GameUI::UpdateHealthBar() {
    const TheTower* tower = TheTower::Instance;
    if (!tower) return;
    const float hp = tower->Hitpoint;
    const float max =
        StatsHelper::Instance ? StatsHelper::Instance->GetStatValue(Stat::Firewall, -1) : 0.0f;
    // Exactly 0 still draws numbers in the normal colour; only below 0 is the firewall gone.
    if (hp >= 0) {
        // Hit points 30 of 120 give 0.25: a quarter-width bar, coloured one quarter healthy and
        // three quarters dying. Without a positive maximum the bar is drawn full, which also
        // avoids dividing by zero.
        const float f = max > 0 ? hp / max : 1.0f;
        if (hitpointImage) hitpointImage->color = Blend(hitpointDieing, hitpointHealthy, f);
        if (hitpointText) {
            std::string& text = hitpointText->text;
            text.clear();
            AppendWhole(text, hp);
            text += " / ";
            AppendWhole(text, max);
            // Puts the normal colour back if hit points return to 0 or more after the game-over
            // text was shown.
            hitpointText->color = firewallNormal;
        }
        if (hitpointBarTrans) hitpointBar->transform.localScale = {f, 1, 1};
        return;
    }
    if (hitpointText) {
        hitpointText->color = firewallGameOver;
        hitpointText->text = "Firewall Destroyed! - Game Over";
    }
    if (hitpointBarTrans) hitpointBar->transform.localScale = {0, 1, 1};
}

engine::Animator* GameUI::WaveTextAnimator() {
    return currentWaveText ? currentWaveText->GetComponent<engine::Animator>() : nullptr;
}

void GameUI::UpdateCurrentWaveText() {
    if (const GameManager* director = GameManager::Instance)
        SetDigits(currentWaveText, director->currentWave);
}

void GameUI::UpdateEnemiesRemainingToSpawn(int amnt) {
    SetDigits(enemiesRemainingText, amnt);
}

void GameUI::UpdateLootContainer(int lootIndex) {
    // The list is empty until Start fills it, so a call before then ends here.
    if (lootIndex < 0 || lootIndex >= int(lootContainers.size())) return;
    if (LootContainer* row = lootContainers[size_t(lootIndex)]) row->UpdateText();
}

void GameUI::SpawnClickedVFX() {
    if (Vfx.empty()) return;
    const engine::Vec3 at = origin ? origin->transform.position() : engine::Vec3(0, 0, 0);
    const double now = world().time().time;
    for (HitEffect& e : hitEffects_) {
        engine::GameObject* go = e.go.get();
        // The first hidden copy is reused, and a new one is made only when every kept copy is
        // still showing. At ten hits a second and a 0.3 second lifetime the list settles at about
        // four.
        if (!go || go->activeSelf()) continue;
        go->transform.SetPositionAndRotation(at, engine::kIdentity);
        go->SetActive(true);  // its particle system plays again when re-enabled
        e.shownAt = now;
        return;
    }
    engine::GameObject* copy = world().Instantiate(Vfx, at, engine::kIdentity);
    if (!copy) return;
    if (origin) copy->SetParent(origin, true);
    hitEffects_.push_back({copy, now});
}

void GameUI::Update() {
    const double now = world().time().time;
    for (HitEffect& e : hitEffects_) {
        engine::GameObject* go = e.go.get();
        // Hidden, not destroyed: being inactive is what marks a copy as free for SpawnClickedVFX.
        if (go && go->activeSelf() && TimerPast(now - e.shownAt, VFX_LIFETIME))
            go->SetActive(false);
    }
}

void GameUI::ListBindings(engine::BindingList& out) const {
    // The hit effect's kept copies are made at run time; not bound.
    out.Add("panels", panels);
    out.Add("buttons", buttons);
    out.Add("currenciesText", currenciesText, size_t(kCurrencyCount));
    out.Add("hitpointBar", hitpointBar);
    out.Add("hitpointText", hitpointText);
    out.Add("origin", origin);
    out.Add("shockWaveBtn", shockWaveBtn);
    out.Add("currentWaveText", currentWaveText);
    out.Add("enemiesRemainingText", enemiesRemainingText);
    out.Add("lootContainer", lootContainer);
    // Found at start: the bar's parts and the loot rows' components.
    const auto need = engine::BindingList::Found(started());
    out.Add("hitpointImage", hitpointImage, need);
    out.Add("hitpointBarTrans", hitpointBarTrans, need);
    out.Add("lootContainers", lootContainers, 1, need);
}
