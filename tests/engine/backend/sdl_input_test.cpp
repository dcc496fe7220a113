// SdlInputTranslator: SDL events to the engine's pointer, key, quit and fullscreen requests.
#include "engine/backend/sdl/sdl_input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Feeds hand-built SDL events to one SdlInputTranslator and checks the engine event it writes. Its
// return value says whether the game gets an event at all, and the fullscreen request comes back
// separately through toggle. The translator remembers things between calls, such as a Tab pressed
// with Shift and the finger that is the pointer, so the order of events within a test matters. The
// helpers zero the whole SDL event and fill in the fields the tests need.
SDL_Event Key(Uint32 type, SDL_Scancode sc, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}
// SDL_Event is a union: motion and button events keep their position in different members, so the
// type decides which one is filled.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    }
    return e;
}
// SDL gives finger positions as fractions from 0 to 1, not in window points, so they are scaled by
// a different rule from the mouse's.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

struct SdlInput : ::testing::Test {
    SdlInputTranslator in;
    InputEvent out;
    // Translate also sets this back to false: the held F11 below clears what an earlier press set.
    bool toggle = false;

    // HiDPI: a 1280 x 720 point window drawn at 2560 x 1440 pixels.
    void SetUp() override { in.SetSizes({1280, 720}, {2560, 1440}); }
    bool Translate(const SDL_Event& e) { return in.Translate(e, out, toggle); }
};

TEST_F(SdlInput, KeysMapByPhysicalPosition) {
    struct Case {
        SDL_Scancode sc;
        // Qualified because the helper function Key hides the enum in a plain lookup. Key::Escape
        // still works, since a name before :: is looked up among types and namespaces.
        engine::Key key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},   {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_D, Key::D},           {SDL_SCANCODE_F11, Key::F11},
        {SDL_SCANCODE_RETURN, Key::Enter},  {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_SPACE, Key::Space},   {SDL_SCANCODE_C, Key::C},
        {SDL_SCANCODE_TAB, Key::Tab},       {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.sc));
        ASSERT_TRUE(Translate(Key(SDL_KEYDOWN, c.sc)));
        EXPECT_EQ(out.kind, InputEvent::Kind::KeyDown);
        EXPECT_EQ(out.key, c.key);
        ASSERT_TRUE(Translate(Key(SDL_KEYUP, c.sc)));
        EXPECT_EQ(out.kind, InputEvent::Kind::KeyUp);
        EXPECT_EQ(out.key, c.key);
    }
    // A key outside the table gives no event.
    EXPECT_FALSE(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_Q)));
}

TEST_F(SdlInput, ShiftTabIsBackTabUntilItsRelease) {
    ASSERT_TRUE(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_TAB, KMOD_LSHIFT)));
    EXPECT_EQ(out.key, Key::BackTab);
    // Shift let go first: the release still ends the key that went down.
    ASSERT_TRUE(Translate(Key(SDL_KEYUP, SDL_SCANCODE_TAB)));
    EXPECT_EQ(out.kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(out.key, Key::BackTab);
    // The release ended the Shift+Tab press, so a plain press is Tab again.
    ASSERT_TRUE(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_TAB)));
    EXPECT_EQ(out.key, Key::Tab);
}

// The mute key follows the letter the layout prints on it (AZERTY's M sits where QWERTY has
// the semicolon), not the physical position.
TEST_F(SdlInput, TheMuteKeyIsTheLetterM) {
    SDL_Event m = Key(SDL_KEYDOWN, SDL_SCANCODE_SEMICOLON);
    // The helper leaves sym at zero, so the letter the layout gives has to be set by hand here.
    m.key.keysym.sym = SDLK_m;
    ASSERT_TRUE(Translate(m));
    EXPECT_EQ(out.key, Key::M);
    SDL_Event comma = Key(SDL_KEYDOWN, SDL_SCANCODE_M);
    comma.key.keysym.sym = SDLK_COMMA;
    // The physical M key must not mute when the layout prints a comma on it.
    EXPECT_FALSE(Translate(comma));
}

TEST_F(SdlInput, AHeldKeyIsOnePress) {
    EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)));
    // SDL repeats a key-down while the key is held, with repeat set; those are dropped.
    EXPECT_FALSE(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, KMOD_NONE, 1)));
}

TEST_F(SdlInput, F11AndAltEnterToggleFullscreenButOnlyF11ReachesTheGame) {
    EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_F11)));
    EXPECT_TRUE(toggle);
    // False means the Enter is swallowed: otherwise the shortcut would also reach the game as an
    // Enter press.
    EXPECT_FALSE(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT)));
    EXPECT_TRUE(toggle);
    EXPECT_FALSE(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_F11, KMOD_NONE, 1)));
    EXPECT_FALSE(toggle);  // a held F11 toggles once
    // Without Alt, the same key goes to the game and asks for no toggle.
    EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN)));
    EXPECT_FALSE(toggle);
}

TEST_F(SdlInput, MouseIsThePointerInDrawablePixels) {
    ASSERT_TRUE(Translate(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50)));
    EXPECT_EQ(out.kind, InputEvent::Kind::PointerDown);
    // The drawable has 2560 / 1280 = 2 pixels to a point, so (100, 50) becomes (200, 100).
    EXPECT_EQ(out.position, Vec2(200, 100));
    ASSERT_TRUE(Translate(Mouse(SDL_MOUSEMOTION, 640, 360)));
    EXPECT_EQ(out.kind, InputEvent::Kind::PointerMove);
    EXPECT_EQ(out.position, Vec2(1280, 720));
    ASSERT_TRUE(Translate(Mouse(SDL_MOUSEBUTTONUP, 1279, 719)));
    EXPECT_EQ(out.kind, InputEvent::Kind::PointerUp);
    EXPECT_EQ(out.position, Vec2(2558, 1438));

    EXPECT_FALSE(Translate(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)));
    // SDL's copies of touches as mouse events would press twice.
    EXPECT_FALSE(Translate(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(Translate(Mouse(SDL_MOUSEMOTION, 1, 1, 0, SDL_TOUCH_MOUSEID)));
}

TEST_F(SdlInput, TheFirstFingerIsThePointerUntilItLifts) {
    ASSERT_TRUE(Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)));
    EXPECT_EQ(out.kind, InputEvent::Kind::PointerDown);
    // 0.5 * 2560 = 1280 and 0.25 * 1440 = 360.
    EXPECT_EQ(out.position, Vec2(1280, 360));  // normalised, scaled to the drawable
    EXPECT_FALSE(Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)));  // a second finger
    EXPECT_FALSE(Translate(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f)));
    ASSERT_TRUE(Translate(Finger(SDL_FINGERMOTION, 7, 1.0f, 1.0f)));
    EXPECT_EQ(out.kind, InputEvent::Kind::PointerMove);
    EXPECT_EQ(out.position, Vec2(2560, 1440));
    // Lifting another finger must not end the press that finger 7 still holds.
    EXPECT_FALSE(Translate(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f)));
    ASSERT_TRUE(Translate(Finger(SDL_FINGERUP, 7, 0.75f, 0.5f)));
    EXPECT_EQ(out.kind, InputEvent::Kind::PointerUp);
    // The lift carries its own position, 0.75 * 2560 = 1920 and 0.5 * 1440 = 720, not that of the
    // last move.
    EXPECT_EQ(out.position, Vec2(1920, 720));
    // Lifted: the next finger down takes over.
    ASSERT_TRUE(Translate(Finger(SDL_FINGERDOWN, 8, 0, 0)));
    EXPECT_EQ(out.kind, InputEvent::Kind::PointerDown);
}

TEST_F(SdlInput, ClosingTheWindowIsAQuitEvent) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    ASSERT_TRUE(Translate(e));
    EXPECT_EQ(out.kind, InputEvent::Kind::Quit);
}

}  // namespace
}  // namespace engine
