// Pointer and key input of one step, as the game reads it.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

enum class Key : int32_t {
    None = 0,
    Escape,
    Left,
    Right,
    A,
    D,
    F11,
    Enter,
    Space,
    C,
    Backspace,
    M,
    // Focus keys: Tab, Shift+Tab (its own key, so a replay keeps it), the vertical arrows.
    Tab,
    BackTab,
    Up,
    Down,
    Count
};
static_assert(int(Key::Count) <= 32, "Input's key arrays hold 32 keys");

struct Input {
    // Primary pointer (left mouse button or first touch), screen pixels, origin top-left.
    Vec2 pointerPosition{0, 0};
    bool pointerHeld = false;      // down at the end of this step's input
    bool pointerPressed = false;   // a press reached this step
    bool pointerReleased = false;  // a release reached this step
    // The press/release of this step landed on an input-taking widget: the world ignores it.
    bool pressOverUi = false;
    bool releaseOverUi = false;
    Vec2 screenSize{1920, 1080};
    float deviceScale = 1;  // screen pixels per logical pixel

    bool keysHeld[32] = {};
    bool keysPressed[32] = {};
    // A focus key (Tab, arrows, Enter, Space) went to the interface's focus this step; such a
    // key is not also in keysPressed. A screen that wakes on a touch wakes on this too.
    bool focusKeyPressed = false;

    bool PressedOnWorld() const { return pointerPressed && !pressOverUi; }
    bool ReleasedOnWorld() const { return pointerReleased && !releaseOverUi; }
    bool KeyHeld(Key k) const { return keysHeld[int(k)]; }
    bool KeyPressed(Key k) const { return keysPressed[int(k)]; }
};

}  // namespace engine
