// The page's input rules: keys by their DOM code (the mute key by its letter), and the first
// finger alone as the pointer.
#include "engine/backend/web/web_input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(WebInput, KeysByCodeAndTheMuteKeyByItsLetter) {
    struct Case {
        const char* code;
        const char* key;
        Key expected;
    };
    // The first element names Case so that the braced list gets its element type; the others are
    // then converted to it. The M rows show why both strings are passed: "Semicolon" with "m" is
    // M, while "KeyM" with "," is nothing.
    for (const Case c : {Case{"Escape", "Escape", Key::Escape},
                         {"ArrowLeft", "ArrowLeft", Key::Left},
                         {"ArrowUp", "ArrowUp", Key::Up},
                         {"KeyA", "a", Key::A},
                         {"KeyA", "q", Key::A},  // AZERTY: A/D turn where they sit on QWERTY
                         {"KeyD", "d", Key::D},
                         {"Enter", "Enter", Key::Enter},
                         {"NumpadEnter", "Enter", Key::Enter},
                         {"Space", " ", Key::Space},
                         {"Tab", "Tab", Key::Tab},
                         {"Backspace", "Backspace", Key::Backspace},
                         {"F11", "F11", Key::F11},
                         {"KeyC", "c", Key::C},
                         {"Semicolon", "m", Key::M},  // AZERTY's M
                         {"KeyM", ",", Key::None},
                         {"KeyM", "M", Key::M},
                         {"F5", "F5", Key::None},
                         {"KeyR", "r", Key::None}})
        EXPECT_EQ(KeyFromDomCode(c.code, c.key), c.expected) << c.code << " " << c.key;
}

TEST(WebInput, OnlyTheFirstFingerIsThePointer) {
    using Phase = FirstFinger::Phase;
    FirstFinger finger;
    // One event is reused for all calls. It is read only after Translate returns true, which is
    // why those calls are ASSERTs.
    InputEvent ev;
    ASSERT_TRUE(finger.Translate(Phase::Start, 7, {10, 20}, ev));
    EXPECT_EQ(ev.kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(ev.position, Vec2(10, 20));
    // The refused finger is not adopted later either: its move and lift give no event, so lifting
    // it does not end the press of finger 7.
    EXPECT_FALSE(finger.Translate(Phase::Start, 8, {50, 50}, ev)) << "a second finger";
    EXPECT_FALSE(finger.Translate(Phase::Move, 8, {60, 60}, ev));
    EXPECT_FALSE(finger.Translate(Phase::End, 8, {60, 60}, ev));
    ASSERT_TRUE(finger.Translate(Phase::Move, 7, {15, 25}, ev));
    EXPECT_EQ(ev.kind, InputEvent::Kind::PointerMove);
    ASSERT_TRUE(finger.Translate(Phase::End, 7, {16, 26}, ev));
    EXPECT_EQ(ev.kind, InputEvent::Kind::PointerUp);
    // The lift carries its own position, not the last move's (15, 25).
    EXPECT_EQ(ev.position, Vec2(16, 26));
    EXPECT_FALSE(finger.down());
    // Once it lifts, the next finger down leads.
    ASSERT_TRUE(finger.Translate(Phase::Start, 8, {1, 2}, ev));
    // Finger 8 was refused while 7 was down, yet leads now: a refusal leaves no mark on the id.
    EXPECT_EQ(ev.kind, InputEvent::Kind::PointerDown);
}

}  // namespace
}  // namespace engine
