// Advert overlay: mirrors the local advert service's banner and video into widgets each step.
#include "game/ui/advert_overlay.h"

#include <string>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/services/local_advert_service.h"

LocalAdvertService* AdvertOverlay::Service() {
    return dynamic_cast<LocalAdvertService*>(AdvertService::Instance());
}

void AdvertOverlay::Awake() {
    world().DontDestroyOnLoad(gameObject());
    if (banner) banner->SetActive(false);
    if (video) video->SetActive(false);
    // When the scene's buttons are on (no video), a click on "Skip" comes this way too.
    if (skipButton) skipButton->AddListener([this] { Skip(); });
}

void AdvertOverlay::Skip() {
    if (LocalAdvertService* ads = Service()) ads->Skip();
}

void AdvertOverlay::Update() {
    LocalAdvertService* ads = Service();
    const bool bannerOn = ads && ads->bannerShown();
    const bool videoOn = ads && ads->videoPlaying();
    if (banner && banner->activeSelf() != bannerOn) banner->SetActive(bannerOn);
    if (video && video->activeSelf() != videoOn) video->SetActive(videoOn);
    if (!videoOn) {
        pressOnSkip_ = false;
        shownSeconds_ = -1;
    }
    if (bannerOn || videoOn) PlaceUnderUiRoot(videoOn);
    if (!videoOn) return;
    const int seconds = ads->videoSecondsLeft();
    if (countdownText && seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        countdownText->text = "Reward in " + std::to_string(seconds) + " s";
    }
    TakeSkipPresses();
}

bool AdvertOverlay::OnSkip(engine::GameObject* hit) const {
    if (!hit || !skipButton) return false;
    const engine::GameObject& skip = skipButton->gameObject();
    return hit == &skip || hit->IsChildOf(skip);
}

void AdvertOverlay::TakeSkipPresses() {
    engine::Input* input = world().Get<engine::Input>();
    engine::Engine* engine = engine::Engine::Of(world());
    if (!input || !engine) return;
    // The video covers the screen: a press on it must not also reach the world behind it (a
    // hub station, a spawn pad). This runs before every scene component reads the input.
    input->pressOverUi = input->pressOverUi || input->pointerPressed;
    input->releaseOverUi = input->releaseOverUi || input->pointerReleased;
    engine::UiSystem& ui = engine->ui();
    if (input->pointerPressed) pressOnSkip_ = OnSkip(ui.Raycast(input->pointerPosition));
    if (input->pointerReleased) {
        if (pressOnSkip_ && OnSkip(ui.Raycast(input->pointerPosition))) Skip();
        pressOnSkip_ = false;
    }
}

void AdvertOverlay::PlaceUnderUiRoot(bool onTop) {
    if (!uiRoot_) uiRoot_ = world().FindWithTag("UIRoot");
    engine::GameObject* root = uiRoot_.get();
    if (!root) return;  // the start-up scene has no interface: nothing to draw on yet
    engine::GameObject& self = gameObject();
    if (self.parent() != root) {
        self.SetParent(root, false);  // last child: drawn on top
    } else if (onTop && root->GetChild(root->childCount() - 1) != &self) {
        self.SetAsLastSibling();  // the video stays above a pop-up or menu opened later
    }
}

void AdvertOverlay::OnSceneLoaded(std::string_view) {
    // The old root went with its scene; whatever is shown moves on to the new one.
    uiRoot_.reset();
    pressOnSkip_ = false;
}

void AdvertOverlay::ListBindings(engine::BindingList& out) const {
    // The scene's interface root is taken at each scene load, not bound.
    out.Add("banner", banner);
    out.Add("video", video);
    out.Add("countdownText", countdownText);
    out.Add("skipButton", skipButton);
}
