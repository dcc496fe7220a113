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
    M
};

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

    bool keysHeld[16] = {};
    bool keysPressed[16] = {};

    bool PressedOnWorld() const { return pointerPressed && !pressOverUi; }
    bool ReleasedOnWorld() const { return pointerReleased && !releaseOverUi; }
    bool KeyHeld(Key k) const { return keysHeld[int(k)]; }
    bool KeyPressed(Key k) const { return keysPressed[int(k)]; }
};

}  // namespace engine
