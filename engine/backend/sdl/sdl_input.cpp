// SDL events to engine input events.
#include "engine/backend/sdl/sdl_input.h"

#include <algorithm>

namespace engine {

// Turns one SDL event at a time into at most one engine input event. Mouse and finger positions
// both end up in drawable pixels, using the sizes set beforehand, so the two devices act as one
// pointer. Between calls the translator remembers which finger holds the pointer and what the last
// Tab press was reported as, so a release pairs with its press. Scancodes without an engine key
// map to None, which Translate drops.
Key KeyFromScancode(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_F11:
            return Key::F11;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_C:
            return Key::C;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        default:
            return Key::None;
    }
}

void SdlInputTranslator::SetSizes(Vec2 windowPoints, Vec2 drawablePixels) {
    // Each side is held to at least 1, so FromWindow never divides by zero when a size of 0 comes
    // in.
    window_ = glm::max(windowPoints, Vec2(1, 1));
    drawable_ = glm::max(drawablePixels, Vec2(1, 1));
}

Vec2 SdlInputTranslator::FromWindow(int x, int y) const {
    // Scales each axis by itself: with an 800x600 window on a 1600x1200 drawable, point (100, 50)
    // becomes (200, 100).
    return Vec2(float(x), float(y)) * (drawable_ / window_);
}

bool SdlInputTranslator::Translate(const SDL_Event& e, InputEvent& out, bool& toggleFullscreen) {
    toggleFullscreen = false;
    // `out` is overwritten even when the call returns false, so only the return value tells
    // whether it holds an event.
    out = InputEvent{InputEvent::Kind::PointerMove};
    switch (e.type) {
        case SDL_QUIT:
            out.kind = InputEvent::Kind::Quit;
            return true;

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            out.key = KeyFromScancode(e.key.keysym.scancode);
            // The mute key is a letter named for what it does: wherever the layout puts it.
            if (e.key.keysym.sym == SDLK_m) out.key = Key::M;
            // A held backspace keeps deleting; every other key counts once.
            if (down && e.key.repeat && out.key != Key::Backspace) return false;
            // Tested after the repeat check, so holding the keys toggles once. Keypad Enter works
            // too, as it maps to the same key.
            if (down && (e.key.keysym.mod & KMOD_ALT) && out.key == Key::Enter) {
                toggleFullscreen = true;
                return false;
            }
            // F11 still goes on as a KeyDown, so one call can both ask for the toggle and return
            // true.
            if (down && out.key == Key::F11) toggleFullscreen = true;
            // Shift+Tab is a key of its own; its release matches its press, shift or not.
            if (out.key == Key::Tab) {
                if (down) tabAs_ = (e.key.keysym.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
                out.key = tabAs_;
            }
            // Comes after the M test, so a key whose scancode is not in the table still passes
            // when the layout makes it an m.
            if (out.key == Key::None) return false;
            out.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            return true;
        }

        case SDL_TEXTINPUT:
            out.kind = InputEvent::Kind::Text;
            out.text = e.text.text;
            return true;

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The finger cases below already report touches; letting SDL's mouse copies through
            // would press twice for one tap.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                                     : InputEvent::Kind::PointerUp;
            out.position = FromWindow(e.button.x, e.button.y);
            return true;

        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out.kind = InputEvent::Kind::PointerMove;
            out.position = FromWindow(e.motion.x, e.motion.y);
            return true;

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // While finger 5 is the pointer, finger 7 fails both tests and is dropped. After 5
            // lifts, 7's motion is still dropped, and only a new touch can claim the pointer.
            if (e.type == SDL_FINGERDOWN && !fingerDown_) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                out.kind = InputEvent::Kind::PointerDown;
            } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERDOWN) return false;  // a repeated down of the same id
                out.kind = e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                                  : InputEvent::Kind::PointerMove;
                // The old id stays in finger_, which counts only while fingerDown_ is true.
                if (e.type == SDL_FINGERUP) fingerDown_ = false;
            } else {
                return false;
            }
            // Clamped before scaling, so a drag reported at x = 1.02 on a 1600 pixel wide drawable
            // lands on 1600. Fractions need no window size, hence no FromWindow here.
            const Vec2 n(std::clamp(e.tfinger.x, 0.0f, 1.0f), std::clamp(e.tfinger.y, 0.0f, 1.0f));
            out.position = n * drawable_;
            return true;
        }

        default:
            return false;
    }
}

}  // namespace engine
