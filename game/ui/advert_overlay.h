// AdvertOverlay: draws the local advert service: its banner strip at the top centre and its
// rewarded video with a countdown and a "Skip" button. Survives scene loads; shown, it sits
// under the scene's "UIRoot" (the video always on top of everything else).
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class LocalAdvertService;

class AdvertOverlay : public engine::Component {
  public:
    // Set in the scene.
    engine::GameObject* banner = nullptr;
    engine::GameObject* video = nullptr;
    engine::Text* countdownText = nullptr;  // "Reward in <seconds> s"
    engine::Button* skipButton = nullptr;

    // The video's "Skip": it ends without a reward.
    void Skip();

    void Awake() override;
    void Update() override;
    void OnSceneLoaded(std::string_view scene) override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    static LocalAdvertService* Service();
    // While a video plays the scene's buttons are off, so the overlay takes its own presses:
    // a press and a release both on "Skip" skip, as a click would; no press reaches the world.
    void TakeSkipPresses();
    bool OnSkip(engine::GameObject* hit) const;
    void PlaceUnderUiRoot(bool onTop);

    engine::Ref<engine::GameObject> uiRoot_;
    bool pressOnSkip_ = false;
    int shownSeconds_ = -1;
};
