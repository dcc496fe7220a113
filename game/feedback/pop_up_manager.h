// PopUpManager: the one modal message box, shared by every scene. Hidden, it waits under
// the tower's persistent object; shown, it sits last under the scene's "UIRoot".
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class CanvasGroup;
class Text;
class GameObject;
}  // namespace engine

class PopUpManager : public engine::Component {
  public:
    static PopUpManager* Instance;

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* descriptionText = nullptr;
    // The tower's persistent object, where the hidden pop-up waits.
    engine::Ref<engine::GameObject> theTower;

    // A second call while shown replaces both texts; there is no queue.
    void ShowPopup(const std::string& title, const std::string& message);
    // The pop-up's button: hides it again.
    void OnClick();
    bool shown() const { return shown_; }

    void Start() override;
    void OnSceneLoaded(std::string_view scene) override;
    void OnDestroy() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    void Hide();
    void PlaceUnderTower();
    void PlaceUnderUiRoot();

    engine::Ref<engine::GameObject> uiRoot;
    bool shown_ = false;
};
