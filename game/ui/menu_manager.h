// MenuManager: the title screen. Orbits the camera round the tower, fades the menu in on a
// touch and out when idle, signs in and loads the save, and handles the menu's buttons.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/progress/the_tower.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace engine

class MenuManager : public engine::Component, public RecordLoadListener {
  public:
    // The title screen while it is open; null elsewhere.
    static MenuManager* Instance;

    // Set in the scene.
    engine::GameObject* uiRoot = nullptr;  // the menu's widgets; carries a canvas group
    float idleTimeToFade = 5;              // seconds without a touch before the fade-out
    float cameraSpeed = 20.5f;             // orbit, degrees per second
    engine::GameObject* resetSaveMenu = nullptr;
    engine::GameObject* graphicsMenu = nullptr;
    // Outside the faded group: "Tap to start", shown only while the menu is fully hidden, so a
    // new player knows the empty screen takes a touch.
    engine::Text* touchHint = nullptr;

    // ---- button handlers ----
    // Loads "Hub" when the pointer was released this frame on an available menu, and the save
    // has been loaded with no load of this screen still under way (so none lands in the hub).
    void ToGame();
    void Graphics();
    void CloseGraphicsMenu();
    void AchievementButton();
    void LeaderBoardButton();
    // Toggles the reset confirmation; before the first load it can only close it.
    void ResetSaveButton();
    // The confirmation's yes: a new game, saved. Nothing before the first load.
    void ResetSave();
    void Quit();

    // ---- other operations ----
    // (0, tower height * 0.5, tower width + 5): the orbit grows with the tower.
    void CalculateCamOffset();
    void OnRecordLoaded() override { CalculateCamOffset(); }
    void MoveCamera();
    void UpdateFade();
    void OnTouch();
    // Escape: closes the open panel (the reset confirmation first); with none open it shows
    // the menu and opens the quality panel, the title screen's option menu.
    void OnEscape();

    // ---- state, read by tests and the hint ----
    engine::CanvasGroup* uiRootGroup() const { return uiRootGroup_; }
    float fadeTransition() const { return fadeTransition_; }
    bool menuAvailable() const { return menuAvailable_; }
    bool fadeInTransition() const { return fadeInTransition_; }
    bool menuPoping() const { return menuPoping_; }
    double lastTouchTime() const { return lastTouchTime_; }
    const engine::Vec3& offset() const { return offset_; }
    float transition() const { return transition_; }
    // The main camera's placement; null once it is gone.
    engine::Transform* camTransform() const;
    // Play would act now: the menu is available and the save loaded, with no load of this
    // screen under way. What a scripted player waits for before it presses "Play".
    bool CanStart() const;
    // A sign-in asked by this screen has not answered yet.
    bool signInPending() const { return signInPending_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    // The sign-in's answer; `menu` is null when the title screen has closed meanwhile.
    static void SignedIn(MenuManager* menu, bool success);
    bool LoadUnderWay() const;
    void UpdateHint();

    engine::CanvasGroup* uiRootGroup_ = nullptr;
    float fadeTransition_ = 0;
    bool menuAvailable_ = false;
    bool fadeInTransition_ = false;
    bool menuPoping_ = true;
    // Engine time of the last touch; double, as every clock reading, so it never drifts.
    double lastTouchTime_ = 0;
    engine::Ref<engine::GameObject> camera_;  // camTransform's object
    engine::Vec3 offset_{0, 0, 0};
    float transition_ = 0;  // orbit angle, degrees; never wrapped
    bool signInPending_ = false;
    bool loadAsked_ = false;     // this screen asked the tower for a load
    bool localOnTouch_ = false;  // no games service: the local copy loads at the first touch
};
