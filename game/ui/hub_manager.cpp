// HubManager: selection, camera gliding and the hub's own controls.
#include "game/ui/hub_manager.h"
#include "game/progress/saturate.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray.h"
#include "engine/render/camera.h"
#include "engine/runtime/box_on_screen.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/economy/stats_helper.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"
#include "game/services/settings.h"
#include "game/ui/hub_object.h"

// Runs the hub as two states, told apart by currentHubObject: null is the overview, where a tap
// can pick a station, and otherwise that station's menu is open. TrySelect enters the second state
// and DropMenu leaves it; both only set a camera target, and MoveCamera glides there over the
// following updates. Update also polls the keys and refreshes the balance labels when the tower's
// record has changed. The remaining handlers change or save that record, load another scene or
// open a link.
HubManager* HubManager::Instance = nullptr;

namespace {

constexpr const char* kHubObjectLayer = "HubObject";
constexpr int32_t kCheatCurrency = 999999;
constexpr int32_t kCheatLoot = 9999;
constexpr int32_t kCheatBitcoinBonus = 999999999;

// Reads 0 when there is no tower or its list is too short, so the labels always have a number to
// show.
int32_t Balance(Currency c) {
    const TheTower* tower = TheTower::Instance;
    const size_t i = size_t(Index(c));
    return tower && i < tower->Currencies.size() ? tower->Currencies[i] : 0;
}

engine::Camera* CameraOf(engine::Transform* t) {
    return t ? t->gameObject().GetComponent<engine::Camera>() : nullptr;
}

}  // namespace

void HubManager::Awake() {
    Instance = this;
}

void HubManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void HubManager::Start() {
    // The way back from a defeat leaves the game clock standing; research runs on in the hub.
    VornTime::SetTimeScale(1);
    SetBackButton(false);
    if (engine::Camera* cam = engine::Camera::Main(world())) camTransform = &cam->transform();
    // Sets only the target, so the camera glides to the overview from wherever the scene placed
    // it.
    SetDesiredWayPoint(defaultCameraWayPoint);
    if (TheTower* tower = TheTower::Instance) {
        tower->SaveCloud();
        tower->RescaleTower(true);
    }
    // Forced, because a balance equal to the remembered value would otherwise leave the label's
    // scene text standing.
    RefreshBalances(true);
    UpdateWaveText();
}

void HubManager::Update() {
    MoveCamera();
    engine::Engine* engine = engine::Engine::Of(world());
    if (engine) {
        const engine::Input& input = engine->input();
        if (input.ReleasedOnWorld() && !transitionFrame && !currentHubObject)
            TrySelect(input.pointerPosition);
        if (input.KeyPressed(engine::Key::Escape)) OnOption();
        const HubCheats* cheats = world().Get<HubCheats>();
        if (cheats && cheats->enabled && input.KeyPressed(engine::Key::C)) Cheat();
    }
    // Cleared after the tap check, so a release that closes a menu before this update cannot also
    // pick a station behind it in the same step.
    transitionFrame = false;
    RefreshBalances(false);
}

// Casts a ray from the camera through the pointer and opens the station it hits. A miss, or a hit
// outside any HubObject, changes nothing.
void HubManager::TrySelect(engine::Vec2 pointer) {
    engine::Engine* engine = engine::Engine::Of(world());
    const engine::Camera* cam = CameraOf(camTransform);
    if (!engine || !cam) return;
    const engine::Ray ray =
        engine::CameraRay(camTransform->position(), camTransform->rotation(), cam->fieldOfView,
                          cam->aspect, pointer, engine->input().screenSize);
    engine::RaycastHit hit;
    if (!engine->physics().Raycast(ray, SELECT_DISTANCE, engine::Layers::Mask({kHubObjectLayer}),
                                   hit))
        return;
    // The collider may sit on a child of the station, so the search goes up through the parents.
    HubObject* selected =
        hit.gameObject ? hit.gameObject->GetComponentInParent<HubObject>() : nullptr;
    if (!selected) return;
    if (TheTower* tower = TheTower::Instance) tower->ButtonSelectAudio();
    currentHubObject = selected;
    selected->FadeMenu(true);
    SetDesiredWayPoint(selected->waypoint);
    SetBackButton(true);
    if (overviewHint) overviewHint->SetActive(false);
}

void HubManager::SetBackButton(bool pressable) {
    if (!backBtn) return;
    backBtn->interactable = pressable;
    // Out of sight while it cannot be pressed, as a player expects of a back button.
    backBtn->gameObject().SetActive(pressable);
}

void HubManager::SetDesiredWayPoint(const engine::GameObject* waypoint) {
    // Without a waypoint the previous target stays, so the camera holds its course.
    if (!waypoint) return;
    desiredPos = waypoint->transform.position();
    desiredRot = waypoint->transform.rotation();
}

void HubManager::MoveCamera() {
    if (!camTransform) return;
    // Each step covers a fraction of what remains: at t = 0.1 a gap of 10 becomes 9, then 8.1. The
    // cap at 1 keeps a long frame from overshooting the target.
    const float t = std::min(world().time().deltaTime * CAMERA_SPEED, 1.0f);
    const engine::Vec3 pos = glm::mix(camTransform->position(), desiredPos, t);
    engine::Quat from = camTransform->rotation();
    // The short way round: q and -q are the same rotation.
    if (glm::dot(from, desiredRot) < 0) from = -from;
    // A weighted sum of two unit quaternions is generally shorter than unit length, so it is
    // normalized to be a valid rotation again.
    const engine::Quat rot = glm::normalize(from * (1 - t) + desiredRot * t);
    camTransform->SetPositionAndRotation(pos, rot);
}

void HubManager::DropMenu() {
    if (!currentHubObject) return;
    // Blocks selection until the end of the next Update, or of the current one if that has not yet
    // run.
    transitionFrame = true;
    currentHubObject->FadeMenu(false);
    currentHubObject = nullptr;
    SetBackButton(false);
    if (overviewHint) overviewHint->SetActive(true);
    SetDesiredWayPoint(defaultCameraWayPoint);
}

void HubManager::StartMission(std::string_view diff) {
    Difficulty d = Difficulty::Easy;
    if (!ParseDifficulty(diff, d)) {
        engine::Log::Info("Wrong Difficulty input..");
        // Set again so that the fallback is Easy whatever a failed parse left in d.
        d = Difficulty::Easy;
    }
    // Stored on the tower before the scene is loaded, since the choice is not passed to LoadScene.
    if (TheTower* tower = TheTower::Instance) tower->ChosenDifficulty = d;
    if (engine::Engine* engine = engine::Engine::Of(world())) engine->LoadScene("Game");
}

void HubManager::UpdateWaveText() {
    const TheTower* tower = TheTower::Instance;
    const int32_t level = tower ? tower->StartingLevel : 0;
    if (startingWaveText)
        startingWaveText->text = "Current Starting Wave : " + std::to_string(level);
    // Whole-number division, the same as in OnResetWaveButton, so the label promises what is paid:
    // level 37 shows +3 and anything below 10 shows +0.
    if (resetWaveText)
        resetWaveText->text = "Reset Wave Progress : +" + std::to_string(level / 10) + " Ethereum";
}

void HubManager::OnResetWaveButton() {
    TheTower* tower = TheTower::Instance;
    if (!tower) return;
    // Read before the reset, because the reward depends on the old level: 37 pays 3 Ethereum. The
    // save comes after both changes, so it holds the reset and the reward together.
    const int32_t level = tower->StartingLevel;
    tower->StartingLevel = 0;
    const size_t eth = size_t(Index(Currency::Ethereum));
    if (eth < tower->Currencies.size())
        tower->Currencies[eth] = SaturatingAdd(tower->Currencies[eth], level / 10);
    tower->SaveCloud();
    UpdateWaveText();
}

void HubManager::OnOption() {
    if (!optionMenu) return;
    const bool show = !optionMenu->activeSelf();
    optionMenu->SetActive(show);
    if (show)
        if (engine::Text* first = optionMenu->GetComponentInChildren<engine::Text>())
            first->text = "Return to Main Menu?";
}

void HubManager::ToMainMenu() {
    if (TheTower* tower = TheTower::Instance) tower->SaveCloud();
    if (engine::Engine* engine = engine::Engine::Of(world())) engine->LoadScene("Menu");
}

void HubManager::OnLikeButton() {
    OpenLink(likeUrl);
}

void HubManager::OnRateButton() {
    OpenLink(rateUrl);
}

void HubManager::OpenLink(const std::string& url) {
    // Settings decides what counts as a web link; anything else is logged and never reaches the
    // platform.
    if (!Settings::IsWebLink(url)) {
        engine::Log::Warning("Not opening a link that is not a web link: " + url);
        return;
    }
    engine::Engine* engine = engine::Engine::Of(world());
    if (engine && !engine->platform().OpenLink(url))
        engine::Log::Warning("The system could not open " + url);
}

void HubManager::Cheat() {
    TheTower* tower = TheTower::Instance;
    if (!tower) return;
    std::fill(tower->Currencies.begin(), tower->Currencies.end(), kCheatCurrency);
    std::fill(tower->Loots.begin(), tower->Loots.end(), kCheatLoot);
    const size_t btc = size_t(Index(Currency::Bitcoin));
    // The fill above has already set Bitcoin to 999999, so this makes 1000999998, which fits in 32
    // bits. Pressing again gives the same total.
    if (btc < tower->Currencies.size())
        tower->Currencies[btc] = SaturatingAdd(tower->Currencies[btc], kCheatBitcoinBonus);
}

void HubManager::RefreshBalances(bool force) {
    const int32_t bitcoin = Balance(Currency::Bitcoin);
    // Runs every update, so text is formatted and assigned only when the balance differs from the
    // one last shown, or when forced.
    if (force || bitcoin != shownBitcoin_) {
        shownBitcoin_ = bitcoin;
        const std::string text = StatsHelper::ToReadable(int(bitcoin));
        for (engine::Text* label : panelGoldText)
            if (label) label->text = text;
    }
    const int32_t ethereum = Balance(Currency::Ethereum);
    if (panelEthereumText && (force || ethereum != shownEthereum_)) {
        shownEthereum_ = ethereum;
        panelEthereumText->text = StatsHelper::ToReadable(int(ethereum));
    }
}

engine::Vec2 HubManager::ScreenPointOf(const engine::GameObject& object) const {
    const engine::Camera* cam = CameraOf(camTransform);
    // Falls back to the main camera while Start has not yet found one.
    if (!cam) cam = engine::Camera::Main(world());
    const engine::Engine* engine = engine::Engine::Of(world());
    if (!cam || !engine) return {0, 0};
    const engine::Vec2 screen = engine->input().screenSize;
    const engine::Vec3 v = cam->WorldToViewportPoint(object.transform.position());
    // Viewport y grows upwards and screen y downwards, hence the flip: 0.75 on a screen 1000
    // pixels high becomes 250.
    return {v.x * screen.x, (1 - v.y) * screen.y};
}

void HubManager::ListBindings(engine::BindingList& out) const {
    out.Add("startingWaveText", startingWaveText);
    out.Add("resetWaveText", resetWaveText);
    out.Add("backBtn", backBtn);
    out.Add("optionMenu", optionMenu);
    out.Add("panelGoldText", panelGoldText);
    out.Add("panelEthereumText", panelEthereumText);
    out.Add("defaultCameraWayPoint", defaultCameraWayPoint);
    out.Add("overviewHint", overviewHint);
    // The main camera's, found at start. The selected object is play state, not a binding.
    out.Add("camTransform", camTransform, engine::BindingList::Found(started()));
}

bool HubManager::StationOnScreen(const engine::GameObject& station, engine::Rect& ring,
                                 engine::Vec2& tapAt) const {
    // The same rules as a tap: only from the overview, not in the step a menu closed.
    if (currentHubObject || transitionFrame) return false;
    const engine::Camera* cam = CameraOf(camTransform);
    const engine::Engine* engine = engine::Engine::Of(world());
    // When this or the check above fails early, ring and tapAt are left as the caller passed them,
    // so they are to be read only after a true result.
    return cam && engine &&
           engine::BoxOnScreen(*cam, station, engine->input().screenSize, ring, tapAt);
}
