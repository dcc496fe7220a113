// Game controllers (SDL's GameController API) as keys, so a gamepad drives the interface's
// focus like a keyboard:
//   D-pad and left stick   the arrow keys (the stick past half way; back under a quarter
//                          lets go, so a resting stick never flickers)
//   A                      Enter (press the focused button)
//   B, Start               Escape (back, the option menu)
//   left / right shoulder  Shift+Tab / Tab
//   right stick across     A / D (the mission camera, as on a keyboard)
// Hot-plug: controllers are opened as SDL reports them (those plugged in at start as well)
// and closed when they go.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "engine/runtime/platform.h"

namespace engine {

// The key for a controller button, or Key::None.
Key KeyFromControllerButton(Uint8 button);

class SdlGamepadTranslator {
  public:
    // Up to two key events (a stick swung across lets go of one side, presses the other) into
    // `out`; returns how many.
    int Translate(const SDL_Event& event, InputEvent out[2]);
    // A controller went: its sticks let go of what they held.
    int Removed(SDL_JoystickID which, InputEvent out[4]);

  private:
    struct Stick {
        SDL_JoystickID which;
        int8_t dir[3];  // left x, left y, right x: -1, 0, +1
    };
    Stick& StickOf(SDL_JoystickID which);
    std::vector<Stick> sticks_;
};

// The controllers that are plugged in, opened and closed as they come and go.
class SdlGamepads {
  public:
    ~SdlGamepads() { CloseAll(); }
    // Handles plug events; true when the event was one.
    bool Plug(const SDL_Event& event);
    void CloseAll();
    size_t count() const { return pads_.size(); }

  private:
    std::vector<SDL_GameController*> pads_;
};

}  // namespace engine
