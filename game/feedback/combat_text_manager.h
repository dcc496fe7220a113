// CombatTextManager: a pool of floating markers (damage numbers, loot icons) over the field.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/color.h"

namespace engine {
class GameObject;
class Text;
class Image;
}  // namespace engine

struct CombatText {
    bool isActive = false;
    engine::GameObject* go = nullptr;
    engine::Text* txt = nullptr;
    engine::Image* lootImage = nullptr;
    engine::Vec3 motion{0, 0, 0};
    float duration = 0;
    double lastShow = 0;  // engine time

    void Show(double now);
    void Hide();
    // Expires, moves, then turns the entry to face a camera at cameraPosition (when given).
    void UpdateCombatText(double now, float deltaTime,
                          const engine::Vec3* cameraPosition = nullptr);
};

class CombatTextManager : public engine::Component {
  public:
    static CombatTextManager* Instance;

    engine::GameObject* combatTextContainer = nullptr;
    std::string combatTextPrefab;  // child 0 a text label, child 1 an image
    engine::Color mainColor{1, 1, 1, 1};

    void Show(const std::string& text, int fontSize, engine::Color color, engine::Vec3 pos,
              engine::Vec3 motion, float duration);
    void Show(const std::string& img, engine::Vec3 pos, engine::Vec3 motion, float duration);
    // A free entry, or a new one (hidden) when all are in use. Valid until the next call.
    CombatText& GetCombatText();
    const std::vector<CombatText>& combatTexts() const { return combatTexts_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    std::vector<CombatText> combatTexts_;
};
