// The window's main loop: fixed engine steps paced by real time, one render per frame.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Engine;
class SdlPlatform;

// Each displayed frame: pump the window's events, run the steps real time asks for (at most
// FrameClock::kMaxSteps; the rest is dropped when the machine falls behind), render the
// latest state and present it. Returns 0 once the platform's QuitRequested() is set
// (closing the window reaches the engine as a Quit event, whose Engine::Quit sets it).
// Engine::Quit is the caller's job afterwards: it is harmless when it already ran, and
// makes sure the quit hooks run when something else asked the platform to stop.
// `overlayExtra`, when given, adds the game's own figures (such as the enemies on the field)
// to the frame-time overlay; it is asked only while the overlay shows.
int RunWindowed(Engine& engine, SdlPlatform& platform,
                std::function<std::string()> overlayExtra = {});

}  // namespace engine
