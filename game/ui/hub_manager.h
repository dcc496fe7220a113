// HubManager: the hub's controller. Selects hub objects with a tap, glides the camera between
// the overview and their viewpoints, starts missions, trades the starting wave for Ethereum and
// holds the options dialog and the two outside links.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine
class HubObject;

// Whether the developer cheat key works in the hub (the --cheats flag); a world service.
struct HubCheats {
    bool enabled = false;
};

class HubManager : public engine::Component {
  public:
    static constexpr float SELECT_DISTANCE = 75;  // world units along the tap's ray
    static constexpr float CAMERA_SPEED = 2.5f;   // fraction of the way per engine second

    static HubManager* Instance;

    // Set in the scene.
    std::string likeUrl;  // checked http(s) links only reach the system
    std::string rateUrl;
    engine::Text* startingWaveText = nullptr;
    engine::Text* resetWaveText = nullptr;
    engine::Button* backBtn = nullptr;         // pressable only while an object is selected
    engine::GameObject* optionMenu = nullptr;  // "Return to Main Menu?"
    // Labels of the Bitcoin balance: one per menu that shows it, and the corner's. Every
    // element is kept current, not only the first four.
    std::vector<engine::Text*> panelGoldText;
    engine::Text* panelEthereumText = nullptr;  // the corner's Ethereum balance
    engine::GameObject* defaultCameraWayPoint = nullptr;
    engine::GameObject* overviewHint = nullptr;  // shown only while nothing is selected

    void StartMission(std::string_view diff);
    void DropMenu();
    void OnResetWaveButton();
    void OnOption();
    // Saves first, so the title screen's local load cannot undo what was done here.
    void ToMainMenu();
    void OnLikeButton();
    void OnRateButton();
    void Cheat();
    void SetDesiredWayPoint(const engine::GameObject* waypoint);
    void MoveCamera();
    void UpdateWaveText();

    // Where the object's position is drawn by the main camera, in pointer pixels (origin
    // top-left): a tap there from the overview selects it.
    engine::Vec2 ScreenPointOf(const engine::GameObject& object) const;
    HubObject* currentObject() const { return currentHubObject; }
    // Where a station's box is drawn now (the rect round it, the point a tap picks it at);
    // false while a tap would not select it (a menu open or just closed, behind the camera).
    bool StationOnScreen(const engine::GameObject& station, engine::Rect& ring,
                         engine::Vec2& tapAt) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    void OpenLink(const std::string& url);
    void RefreshBalances(bool force);
    void TrySelect(engine::Vec2 pointer);
    void SetBackButton(bool pressable);

    HubObject* currentHubObject = nullptr;
    bool transitionFrame = false;
    engine::Transform* camTransform = nullptr;
    engine::Vec3 desiredPos{0, 0, 0};
    engine::Quat desiredRot{1, 0, 0, 0};
    // Balances last drawn: labels are rewritten only when they change.
    int shownBitcoin_ = 0;
    int shownEthereum_ = 0;
};
