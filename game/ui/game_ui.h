// GameUI: the mission HUD. Other code changes the record or the director's state and then
// calls the matching operation here; nothing in the HUD polls.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/color.h"
#include "game/feedback/hud_link.h"

namespace engine {
class GameObject;
class Button;
class Text;
class Image;
class RectTransform;
}  // namespace engine
class LootContainer;

class GameUI : public engine::Component, public HudSlot {
  public:
    static GameUI* Instance;

    std::vector<engine::GameObject*> panels;
    std::vector<engine::Button*> buttons;
    std::vector<engine::Text*> currenciesText;  // [0] Bitcoin, [1] Ethereum
    engine::GameObject* hitpointBar = nullptr;
    engine::Text* hitpointText = nullptr;
    engine::Color hitpointHealthy{};  // from 8-bit channels
    engine::Color hitpointDieing{};   // from 8-bit channels
    std::string Vfx;                  // prefab of the hit effect
    engine::GameObject* origin = nullptr;
    engine::Color firewallNormal{1, 1, 1, 1};
    engine::Color firewallGameOver{1, 0, 0, 1};
    engine::GameObject* shockWaveBtn = nullptr;
    engine::Text* currentWaveText = nullptr;
    engine::Text* enemiesRemainingText = nullptr;
    engine::GameObject* lootContainer = nullptr;

    void NavigateTo(int menuIndex);
    void UpdateCurrenciesText() override;
    void UpdateHealthBar() override;
    void UpdateCurrentWaveText() override;
    void UpdateEnemiesRemainingToSpawn(int amnt) override;
    engine::Animator* WaveTextAnimator() override;
    void UpdateLootContainer(int lootIndex) override;
    void ShowShockWaveButton(bool shown) override;
    void SpawnClickedVFX() override;

    // How long a hit effect shows, in engine seconds.
    static constexpr float VFX_LIFETIME = 0.3f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    // The tower is hit many times a second, so the effect's copies are kept and shown again
    // instead of being created and destroyed per hit; a copy hides itself after its lifetime.
    struct HitEffect {
        engine::Ref<engine::GameObject> go;
        double shownAt = 0;  // engine time
    };

    engine::Image* hitpointImage = nullptr;
    engine::RectTransform* hitpointBarTrans = nullptr;
    std::vector<LootContainer*> lootContainers;
    std::vector<HitEffect> hitEffects_;
};
