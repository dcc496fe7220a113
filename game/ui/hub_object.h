// HubObject: a selectable object of the hub set whose menu fades in and out; and
// HubObjectTowerStat, the tower console that also shows the Bitcoin balance when opened.
#pragma once

#include "engine/core/component.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

class HubObject : public engine::Component {
  public:
    // Set in the scene.
    engine::GameObject* waypoint = nullptr;  // the camera's pose while this object is selected
    engine::GameObject* menu = nullptr;      // carries the CanvasGroup the menu fades through

    // Starts a fade in (show) or out from wherever the last fade stopped. The menu takes
    // input at once when shown and stops at once when hidden.
    void FadeMenu(bool show);
    // Called when the menu starts to fade in.
    virtual void OnShow();

    void Start() override;
    void Update() override;
    void ListBindings(engine::BindingList& out) const override;

    // Fade position: 0 hidden, 1 shown (it ends just beyond either end).
    float transitionValue() const { return transition; }
    bool fading() const { return inTransition; }
    bool showing() const { return isPoping; }

  private:
    engine::CanvasGroup* cGroup = nullptr;
    float transition = 0;
    bool inTransition = false;
    bool isPoping = true;
};

class HubObjectTowerStat : public HubObject {
  public:
    engine::Text* bitcoinText = nullptr;  // the tower menu's Bitcoin balance

    void OnShow() override;
    void ListBindings(engine::BindingList& out) const override;
};
