// SoundPanel: the quality panel's sound section, a "- value +" pair for the music and for the
// effects. Its handlers move SoundVolumes by one step; the labels and the ends' buttons
// follow the volumes whoever changed them.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class SoundPanel : public engine::Component {
  public:
    engine::Text* musicValue = nullptr;
    engine::Text* effectsValue = nullptr;
    engine::Button* musicDown = nullptr;
    engine::Button* musicUp = nullptr;
    engine::Button* effectsDown = nullptr;
    engine::Button* effectsUp = nullptr;

    void MusicDown();
    void MusicUp();
    // The effects' buttons click at the new volume, so the player hears what they chose.
    void EffectsDown();
    void EffectsUp();

    // "70%"
    static std::string Label(int percent);

    void Start() override;
    void Update() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    void ChangeEffects(int steps);
    void Refresh();

    int shownMusic_ = -1;
    int shownEffects_ = -1;
};
