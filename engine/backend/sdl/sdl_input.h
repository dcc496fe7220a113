// SDL events to engine input: keys, the mouse and the first touch finger as the one pointer.
//
// Implements:
//   keys        physical keys (scancodes, so A/D sit where they are on any layout) mapped to
//               engine::Key; auto-repeat is dropped, so a held key is one press; Shift+Tab
//               is Key::BackTab
//   fullscreen  F11 and Alt+Enter ask the backend to toggle; Alt+Enter never reaches the game
//   mouse       the left button and motion, scaled from window points to drawable pixels
//   touch       the first finger down is the pointer until it lifts; SDL's coordinates are
//               normalised (0..1) and are scaled to drawable pixels; further fingers and
//               the mouse events SDL synthesises from touches are ignored
//   quit        closing the window
#pragma once

#include <SDL2/SDL.h>

#include "engine/runtime/platform.h"

namespace engine {

// The engine key for a physical key, or Key::None.
Key KeyFromScancode(SDL_Scancode scancode);

class SdlInputTranslator {
  public:
    // Window size in points and drawable size in pixels; they differ on HiDPI screens.
    void SetSizes(Vec2 windowPoints, Vec2 drawablePixels);

    // True when `out` holds an event for the engine. `toggleFullscreen` is set when the
    // backend must toggle fullscreen itself.
    bool Translate(const SDL_Event& event, InputEvent& out, bool& toggleFullscreen);

  private:
    Vec2 FromWindow(int x, int y) const;

    Vec2 window_{1, 1};
    Vec2 drawable_{1, 1};
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    Key tabAs_ = Key::Tab;  // what the Tab held down was
};

}  // namespace engine
