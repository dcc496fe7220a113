// SdlGamepadTranslator: controller buttons and sticks to the keys the interface's focus reads.
#include "engine/backend/sdl/sdl_gamepad.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

SDL_Event Button(Uint32 type, Uint8 button, SDL_JoystickID which = 3) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = which;
    e.cbutton.button = button;
    return e;
}
SDL_Event Axis(Uint8 axis, int value, SDL_JoystickID which = 3) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = axis;
    e.caxis.value = Sint16(value);
    return e;
}

// "v3" for KeyDown of key 3, "^3" for its KeyUp.
std::string Names(const InputEvent* events, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (events[i].kind == InputEvent::Kind::KeyDown ? "v" : "^") +
             std::to_string(int(events[i].key)) + " ";
    return s;
}
std::string Down(Key k) {
    return "v" + std::to_string(int(k)) + " ";
}
std::string Up(Key k) {
    return "^" + std::to_string(int(k)) + " ";
}

TEST(SdlGamepad, ButtonsAreTheFocusKeys) {
    SdlGamepadTranslator pad;
    InputEvent out[2];
    struct Case {
        Uint8 button;
        Key key;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
        {SDL_CONTROLLER_BUTTON_A, Key::Enter},
        {SDL_CONTROLLER_BUTTON_B, Key::Escape},
        {SDL_CONTROLLER_BUTTON_START, Key::Escape},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::BackTab},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::Tab},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(pad.Translate(Button(SDL_CONTROLLERBUTTONDOWN, c.button), out), 1);
        EXPECT_EQ(Names(out, 1), Down(c.key)) << int(c.button);
        ASSERT_EQ(pad.Translate(Button(SDL_CONTROLLERBUTTONUP, c.button), out), 1);
        EXPECT_EQ(Names(out, 1), Up(c.key)) << int(c.button);
    }
    EXPECT_EQ(pad.Translate(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE), out), 0);
}

TEST(SdlGamepad, SticksPressPastHalfWayAndLetGoUnderAQuarter) {
    SdlGamepadTranslator pad;
    InputEvent out[2];
    const auto move = [&](Uint8 axis, int value, SDL_JoystickID which = 3) {
        return Names(out, pad.Translate(Axis(axis, value, which), out));
    };
    const Uint8 x = SDL_CONTROLLER_AXIS_LEFTX, y = SDL_CONTROLLER_AXIS_LEFTY;
    EXPECT_EQ(move(x, 12000), "");  // not yet half way
    EXPECT_EQ(move(x, 20000), Down(Key::Right));
    EXPECT_EQ(move(x, 30000), "");                                 // held: one press
    EXPECT_EQ(move(x, 12000), "");                                 // between the two: still held
    EXPECT_EQ(move(x, -20000), Up(Key::Right) + Down(Key::Left));  // swung across
    EXPECT_EQ(move(x, 0), Up(Key::Left));
    EXPECT_EQ(move(y, -30000), Down(Key::Up));  // SDL's y grows downwards
    EXPECT_EQ(move(y, 32767), Up(Key::Up) + Down(Key::Down));
    EXPECT_EQ(move(SDL_CONTROLLER_AXIS_RIGHTX, -30000), Down(Key::A));  // the camera's keys
    EXPECT_EQ(move(x, 30000, 4), Down(Key::Right));  // a second pad has sticks of its own
    EXPECT_EQ(move(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000), "");

    // A pad pulled out lets go of what its sticks held.
    InputEvent up[4];
    EXPECT_EQ(Names(up, pad.Removed(3, up)), Up(Key::Down) + Up(Key::A));
    EXPECT_EQ(pad.Removed(3, up), 0);
    EXPECT_EQ(move(y, 30000), Down(Key::Down));  // plugged in again: a fresh stick
}

}  // namespace
}  // namespace engine
