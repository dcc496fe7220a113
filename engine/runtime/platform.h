// The platform contract: what a backend (headless, SDL) provides to the runtime.
// A frame is "poll input, run the steps, render the latest state"; the renderer reads the
// world's plain data (meshes, widgets, particles) and keeps no game state of its own.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/runtime/input.h"

namespace engine {

class World;
class AudioSink;

struct InputEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Quit, Resize, Text };
    Kind kind;
    Vec2 position{0, 0};  // pointer events: screen pixels, origin top-left; Resize: new size
    Key key = Key::None;
    std::string text{};  // Text: what was typed, UTF-8 (the platform's text input)
};

class Platform {
  public:
    virtual ~Platform() = default;

    // Window: size in pixels of the drawable area.
    virtual Vec2 ScreenSize() const = 0;
    // Screen pixels per logical pixel (a phone's 3, a HiDPI desktop's 2): what sizes a person
    // reads and presses are measured in.
    virtual float DeviceScale() const { return 1; }
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool Fullscreen() const = 0;

    // Input: appends what happened since the last call, in order; returns false when none.
    virtual bool PollEvent(InputEvent& out) = 0;

    // Renderer: draws the world's current state once.
    virtual void Render(const World& world) = 0;
    // Whether frames are ever drawn; without, work that only shows (particles) is skipped.
    virtual bool DrawsFrames() const { return true; }

    // Audio: the device that plays sources; null runs silent.
    virtual AudioSink* Audio() = 0;

    // Opens an outside link in the user's browser; false when that is not possible.
    virtual bool OpenLink(std::string_view url) = 0;
    // Asks the application to end after the current frame.
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
    // Real seconds since the platform started (for frame pacing and real-time overlays).
    virtual double RealTime() const = 0;
};

}  // namespace engine
