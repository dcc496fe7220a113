// Game controllers: buttons and sticks to keys, hot-plug.
#include "engine/backend/sdl/sdl_gamepad.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

// Turns controller input into key events and keeps track of the open controllers. The translator
// remembers, per controller and axis, which side is held, and emits events only when that changes;
// buttons pass straight through without state. When a controller goes, Removed releases the keys
// its sticks still held. SdlGamepads separately owns the SDL handles, matching them by instance
// id.
constexpr int kPressAt = 16384;   // half way
// Between the two thresholds the held state stays as it is: a stick at 10000 keeps a key pressed
// but does not start a press.
constexpr int kReleaseAt = 8192;  // a quarter

InputEvent KeyEvent(bool down, Key key) {
    return {down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, {0, 0}, key};
}

}  // namespace

Key KeyFromControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Enter;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
            return Key::Escape;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Key::BackTab;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Key::Tab;
        default:
            return Key::None;
    }
}

// Finds the controller's state, or adds one with all axes at rest. The reference points into a
// vector, so it is good only until another controller is added or removed.
SdlGamepadTranslator::Stick& SdlGamepadTranslator::StickOf(SDL_JoystickID which) {
    for (Stick& s : sticks_)
        if (s.which == which) return s;
    sticks_.push_back({which, {0, 0, 0}});
    return sticks_.back();
}

int SdlGamepadTranslator::Translate(const SDL_Event& e, InputEvent out[2]) {
    if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
        const Key key = KeyFromControllerButton(e.cbutton.button);
        // Unmapped buttons produce no event at all.
        if (key == Key::None) return 0;
        out[0] = KeyEvent(e.type == SDL_CONTROLLERBUTTONDOWN, key);
        return 1;
    }
    if (e.type != SDL_CONTROLLERAXISMOTION) return 0;
    int axis = -1;
    Key negative = Key::None, positive = Key::None;
    switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            axis = 0, negative = Key::Left, positive = Key::Right;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y grows downwards
            axis = 1, negative = Key::Up, positive = Key::Down;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            axis = 2, negative = Key::A, positive = Key::D;
            break;
        default:
            return 0;
    }
    // A reference into the stored state, so the assignment at the end is what the next motion
    // event compares against.
    int8_t& dir = StickOf(e.caxis.which).dir[axis];
    const int v = e.caxis.value;
    // Starts from the held direction, which is what survives when the value lies between the
    // thresholds.
    int8_t now = dir;
    if (v >= kPressAt)
        now = 1;
    else if (v <= -kPressAt)
        now = -1;
    else if (std::abs(v) < kReleaseAt)
        now = 0;
    // Sticks send a stream of motion events; only a change of direction becomes key events.
    if (now == dir) return 0;
    int n = 0;
    // The release goes out before the press, so opposite keys are never held together by one axis.
    // A jump from 20000 to -20000 on left x gives Right up, then Left down.
    if (dir != 0) out[n++] = KeyEvent(false, dir > 0 ? positive : negative);
    if (now != 0) out[n++] = KeyEvent(true, now > 0 ? positive : negative);
    dir = now;
    return n;
}

// Writes at most one release per axis, so three at most, and then forgets the controller. An id
// that never moved a stick has no entry and yields 0.
int SdlGamepadTranslator::Removed(SDL_JoystickID which, InputEvent out[4]) {
    int n = 0;
    const auto it = std::find_if(sticks_.begin(), sticks_.end(),
                                 [which](const Stick& s) { return s.which == which; });
    if (it == sticks_.end()) return 0;
    // Rows follow the axis order of Stick::dir and columns are negative, positive. They must match
    // the keys chosen in Translate, or a key would stay held after unplugging.
    const Key keys[3][2] = {{Key::Left, Key::Right}, {Key::Up, Key::Down}, {Key::A, Key::D}};
    for (int axis = 0; axis < 3 && n < 4; ++axis)
        if (it->dir[axis] != 0) out[n++] = KeyEvent(false, keys[axis][it->dir[axis] > 0 ? 1 : 0]);
    sticks_.erase(it);
    return n;
}

bool SdlGamepads::Plug(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // `which` is the device index here; later events name the instance id.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            // The instance id stays with the controller while it is connected, so it can tell
            // whether this one is already in pads_.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            const bool known = std::any_of(pads_.begin(), pads_.end(), [id](SDL_GameController* p) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id;
            });
            if (known) {
                SDL_GameControllerClose(pad);  // opened twice: SDL counts, so give one back
            } else {
                pads_.push_back(pad);
                const char* name = SDL_GameControllerName(pad);
                Log::Info("gamepad connected: " +
                          (name ? Log::Printable(name) : std::string("unnamed")));
            }
        } else {
            Log::Warning(std::string("gamepad: ") + SDL_GetError());
        }
        // True even when opening failed or the controller was known: the event was a plug event
        // and is dealt with.
        return true;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        // For a removal, `which` is the instance id, so it is compared with the id of each open
        // controller.
        for (auto it = pads_.begin(); it != pads_.end(); ++it)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
                Log::Info("gamepad disconnected");
                // Erasing invalidates the iterator, so the loop must end here.
                break;
            }
        return true;
    }
    return false;
}

void SdlGamepads::CloseAll() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    // With the list emptied, the call from the destructor closes nothing a second time.
    pads_.clear();
}

}  // namespace engine
