// Pop-up: show under the scene's interface root, hide under the tower; survives scene loads.
#include "game/feedback/pop_up_manager.h"

#include "engine/core/binding_list.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

PopUpManager* PopUpManager::Instance = nullptr;

void PopUpManager::Start() {
    Instance = this;
    world().DontDestroyOnLoad(gameObject());
    Hide();
}

void PopUpManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PopUpManager::Hide() {
    shown_ = false;
    if (!canvasGroup) return;
    canvasGroup->alpha = 0;
    canvasGroup->blocksRaycasts = false;
    canvasGroup->interactable = false;
}

void PopUpManager::PlaceUnderTower() {
    if (theTower) gameObject().SetParent(theTower.get(), false);
}

void PopUpManager::PlaceUnderUiRoot() {
    if (!uiRoot) uiRoot = world().FindWithTag("UIRoot");
    if (uiRoot) gameObject().SetParent(uiRoot.get(), false);  // last child: drawn on top
}

void PopUpManager::ShowPopup(const std::string& title, const std::string& message) {
    PlaceUnderUiRoot();
    shown_ = true;
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
        canvasGroup->interactable = true;
    }
    if (titleText) titleText->text = title;
    if (descriptionText) descriptionText->text = message;
}

void PopUpManager::OnClick() {
    Hide();
    PlaceUnderTower();
}

void PopUpManager::OnSceneLoaded(std::string_view) {
    // The old root is gone with its scene. A pop-up still open moves on to the new scene's
    // interface, usable as before; a hidden one waits under the tower.
    uiRoot.reset();
    if (shown_)
        PlaceUnderUiRoot();
    else
        PlaceUnderTower();
}

void PopUpManager::ListBindings(engine::BindingList& out) const {
    // The scene's interface root is taken at each scene load, not bound.
    out.Add("canvasGroup", canvasGroup);
    out.Add("titleText", titleText);
    out.Add("descriptionText", descriptionText);
    out.Add("theTower", theTower);
}
