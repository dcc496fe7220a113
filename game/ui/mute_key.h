// MuteKey: M silences every sound and brings it back, with a notice either way. A key typed
// into a text field is the player's text, not the shortcut. On the persistent tower object,
// so it works in every scene; the mute lasts for this run only.
#pragma once

#include <string_view>

#include "engine/core/component.h"

class MuteKey : public engine::Component {
  public:
    static constexpr std::string_view SOUND_OFF = "Sound off (M turns it back on)";
    static constexpr std::string_view SOUND_ON = "Sound on";

    void Update() override;
};
