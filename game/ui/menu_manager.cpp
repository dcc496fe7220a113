// MenuManager: the title screen's camera orbit, fade, save loading and button handlers.
#include "game/ui/menu_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/storage/save_file.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/save.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"
#include "game/services/games_service.h"
#include "game/ui/first_hints.h"

MenuManager* MenuManager::Instance = nullptr;

namespace {

// A full fade-out takes four times as long as a fade-in.
constexpr float kFadeOutRate = 0.25f;
// The opacity down to which a fading menu's buttons still take presses.
constexpr float kPressableOpacity = 0.5f;
constexpr float kBobHeight = 0.25f;
constexpr float kOrbitDistance = 5;  // beyond the tower's width

void ShowPopup(const std::string& title, const std::string& message) {
    if (PopUpManager::Instance) {
        PopUpManager::Instance->ShowPopup(title, message);
    } else {
        engine::Log::Info("Pop-up (none in this scene): " + title + ": " + message);
    }
}

void ButtonSound() {
    if (TheTower::Instance) TheTower::Instance->ButtonSelectAudio();
}

bool Loaded() {
    return TheTower::Instance && TheTower::Instance->saveLoaded();
}

}  // namespace

void MenuManager::Awake() {
    // Set before any load can finish, so a load re-sizes the open title screen's orbit.
    Instance = this;
    TheTower::loadListener = this;
}

void MenuManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (TheTower::loadListener == this) TheTower::loadListener = nullptr;
}

engine::Transform* MenuManager::camTransform() const {
    engine::GameObject* camera = camera_.get();
    return camera ? &camera->transform : nullptr;
}

void MenuManager::Start() {
    Instance = this;
    if (engine::Camera* main = engine::Camera::Main(world())) camera_ = &main->gameObject();
    CalculateCamOffset();
    if (resetSaveMenu) resetSaveMenu->SetActive(false);

    if (GamesService* service = GamesService::Instance()) {
        if (!service->IsSignedIn()) {
            signInPending_ = true;
            service->SignIn([ref = engine::Ref<MenuManager>(this)](bool success) {
                SignedIn(ref.get(), success);
            });
        }
    } else if (!Loaded()) {
        // Without a games service the local copy is the only one. It loads at the first
        // touch, before any of the menu's buttons can take a press.
        engine::Log::Info("No games service: the local copy loads at the first touch");
        localOnTouch_ = true;
    }

    uiRootGroup_ = uiRoot ? uiRoot->GetComponent<engine::CanvasGroup>() : nullptr;
    if (uiRootGroup_) {
        uiRootGroup_->alpha = 0;
        uiRootGroup_->interactable = false;
        uiRootGroup_->blocksRaycasts = false;
    }
    fadeTransition_ = 0;
    UpdateHint();
}

void MenuManager::SignedIn(MenuManager* menu, bool success) {
    if (menu) menu->signInPending_ = false;
    TheTower* tower = TheTower::Instance;
    if (!tower) return;
    // After the title screen has closed, a late answer loads only into a record that has never
    // been loaded in this run: it must not overwrite what was played since.
    if (!menu && tower->saveLoaded()) {
        engine::Log::Info("Sign-in answered after the title screen closed; nothing is loaded");
        return;
    }
    if (menu) menu->loadAsked_ = true;
    if (success) {
        tower->LoadCloud();
        return;
    }
    ShowPopup("Cloud Error", "Unable to connect to the Cloud, loading latest game session");
    tower->LoadLocal();
}

bool MenuManager::LoadUnderWay() const {
    if (signInPending_) return true;
    return loadAsked_ && TheTower::Instance && TheTower::Instance->savePending();
}

bool MenuManager::CanStart() const {
    return menuAvailable_ && Loaded() && !LoadUnderWay();
}

void MenuManager::Update() {
    MoveCamera();
    UpdateFade();
    if (const engine::Engine* engine = engine::Engine::Of(world())) {
        // A focus key wakes the screen as a touch does, so keys alone can start the game.
        if (engine->input().pointerReleased || engine->input().focusKeyPressed) OnTouch();
        if (engine->input().KeyPressed(engine::Key::Escape)) OnEscape();
    }
    UpdateHint();
}

void MenuManager::CalculateCamOffset() {
    const TheTower* tower = TheTower::Instance;
    const float height = tower ? tower->GetTowerHeight() : TheTower::BASE_TOWER_HEIGHT;
    const float width = tower ? tower->GetTowerWidth() : TheTower::BASE_TOWER_WIDTH;
    offset_ = {0, height * 0.5f, width + kOrbitDistance};
}

void MenuManager::MoveCamera() {
    const engine::EngineTime& time = world().time();
    transition_ += time.deltaTime * cameraSpeed;
    engine::Transform* cam = camTransform();
    if (!cam) return;
    const float bob = kBobHeight * float(std::sin(time.time));
    const engine::Vec3 position =
        engine::EulerDegrees(0, transition_, 0) * (offset_ + engine::Vec3(0, bob, 0));
    cam->SetPosition(position);
    cam->LookAt({0, position.y, 0});
}

void MenuManager::UpdateFade() {
    const engine::EngineTime& time = world().time();
    if (TimerPast(time.time - lastTouchTime_, double(idleTimeToFade))) {
        menuPoping_ = false;
        fadeInTransition_ = true;
    }
    if (fadeInTransition_) {
        fadeTransition_ += menuPoping_ ? time.deltaTime : -kFadeOutRate * time.deltaTime;
        if (uiRootGroup_) uiRootGroup_->alpha = std::clamp(fadeTransition_, 0.0f, 1.0f);
        if (fadeTransition_ > 1 || fadeTransition_ < 0) fadeInTransition_ = false;
    }
    if (menuPoping_) return;
    // Fading out: a button the player can still clearly see still takes a press (which also
    // wakes the menu); once it is mostly gone a press only wakes it.
    const bool visible = fadeTransition_ >= kPressableOpacity;
    menuAvailable_ = visible;
    if (uiRootGroup_) {
        uiRootGroup_->interactable = visible;
        uiRootGroup_->blocksRaycasts = visible;
    }
}

void MenuManager::OnTouch() {
    lastTouchTime_ = world().time().time;
    if (uiRootGroup_) {
        uiRootGroup_->interactable = true;
        uiRootGroup_->blocksRaycasts = true;
    }
    menuPoping_ = true;
    menuAvailable_ = true;
    fadeInTransition_ = true;
    // A fade-in always starts from what is on screen, however long the fade-out ran.
    fadeTransition_ = std::clamp(fadeTransition_, 0.0f, 1.0f);
    if (localOnTouch_) {
        localOnTouch_ = false;
        if (TheTower::Instance && !Loaded()) {
            loadAsked_ = true;
            TheTower::Instance->LoadLocal();
        }
    }
}

void MenuManager::OnEscape() {
    if (resetSaveMenu && resetSaveMenu->activeSelf()) {
        resetSaveMenu->SetActive(false);
        return;
    }
    if (graphicsMenu && graphicsMenu->activeSelf()) {
        CloseGraphicsMenu();
        return;
    }
    OnTouch();
    Graphics();
}

void MenuManager::UpdateHint() {
    if (!touchHint) return;
    const bool hidden = fadeTransition_ <= 0;
    engine::GameObject& hint = touchHint->gameObject();
    if (hint.activeSelf() != hidden) hint.SetActive(hidden);
    if (!hidden) return;
    // A slow breathing, so the eye finds it on the still screen.
    const float wave = 0.5f + 0.5f * float(std::sin(world().time().time * 2.5));
    touchHint->color.a = 0.35f + 0.65f * wave;
}

// ---- button handlers ----

void MenuManager::ToGame() {
    ButtonSound();
    const engine::Engine* engine = engine::Engine::Of(world());
    if (!engine || !engine->input().pointerReleased || !menuAvailable_) return;
    if (!CanStart()) {
        engine::Log::Info("Play waits until the saved game has loaded");
        return;
    }
    engine::Engine::Of(world())->LoadScene("Hub");
}

void MenuManager::Graphics() {
    if (graphicsMenu) graphicsMenu->SetActive(true);
}

void MenuManager::CloseGraphicsMenu() {
    if (graphicsMenu) graphicsMenu->SetActive(false);
}

void MenuManager::AchievementButton() {
    ButtonSound();
    GamesService* service = GamesService::Instance();
    if (service && service->IsSignedIn()) {
        service->ShowAchievements();
    } else {
        ShowPopup("Unable to connect", "Unable to reach the Games Service?");
    }
}

void MenuManager::LeaderBoardButton() {
    ButtonSound();
    GamesService* service = GamesService::Instance();
    if (service && service->IsSignedIn()) {
        service->ShowLeaderboard();
    } else {
        ShowPopup("Unable to connect", "Unable to reach the Games Service?");
    }
}

void MenuManager::ResetSaveButton() {
    engine::Log::Info("Reset Save");
    if (resetSaveMenu) {
        const bool open = resetSaveMenu->activeSelf();
        if (open || Loaded()) {
            resetSaveMenu->SetActive(!open);
        } else {
            engine::Log::Info("Reset waits until the saved game has loaded");
        }
    }
    ButtonSound();
}

void MenuManager::ResetSave() {
    if (resetSaveMenu) resetSaveMenu->SetActive(false);
    if (!Loaded()) {
        engine::Log::Info("Reset waits until the saved game has loaded");
        return;
    }
    TheTower::Instance->ResetSave();
    FirstHints::StartOver(world());  // a new game on this machine: the hints show again
}

void MenuManager::Quit() {
    TheTower* tower = TheTower::Instance;
    engine::SaveFile* file = world().Get<engine::SaveFile>();
    if (tower && !tower->saveLoaded()) {
        // The record in memory is still the empty one: writing it would zero the stored value.
        engine::Log::Info("Quit before the saved game loaded: the Bitcoin balance is not written");
    } else if (file && tower && size_t(Index(Currency::Bitcoin)) < tower->Currencies.size()) {
        file->Save(Save::KEY, tower->Currencies[Index(Currency::Bitcoin)]);
    } else {
        engine::Log::Info("Quit: no save file or no tower, the Bitcoin balance is not written");
    }
    if (engine::Engine* engine = engine::Engine::Of(world())) engine->Quit();
}

void MenuManager::ListBindings(engine::BindingList& out) const {
    out.Add("uiRoot", uiRoot);
    out.Add("resetSaveMenu", resetSaveMenu);
    out.Add("graphicsMenu", graphicsMenu);
    out.Add("touchHint", touchHint);
    // The menu's canvas group and the main camera, found at start.
    const auto need = engine::BindingList::Found(started());
    out.Add("uiRootGroup", uiRootGroup_, need);
    out.Add("camera", camera_, need);
}
