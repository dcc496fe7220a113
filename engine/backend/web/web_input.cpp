// The page's keys and the first finger.
#include "engine/backend/web/web_input.h"

#include <utility>

namespace engine {

Key KeyFromDomCode(std::string_view code, std::string_view key) {
    // Tested before the table, so the typed letter wins over the key's place. On a French AZERTY
    // layout, M sits where the code says "Semicolon".
    if (key == "m" || key == "M") return Key::M;
    static constexpr std::pair<std::string_view, Key> kKeys[] = {
        {"Escape", Key::Escape},
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"KeyA", Key::A},
        {"KeyD", Key::D},
        {"F11", Key::F11},
        {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},
        {"Space", Key::Space},
        {"KeyC", Key::C},
        {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},
    };
    for (const auto& [name, k] : kKeys)
        if (code == name) return k;
    return Key::None;
}

bool FirstFinger::Translate(Phase phase, long id, Vec2 position, InputEvent& out) {
    if (phase == Phase::Start) {
        // out is left untouched whenever the result is false, so the caller must not push it then.
        if (down_) return false;  // a second finger
        down_ = true;
        id_ = id;
        out = {InputEvent::Kind::PointerDown, position};
        return true;
    }
    // Drops moves and lifts of other fingers. A finger that was already down does not take over
    // when the first one lifts; the pointer returns with the next Start.
    if (!down_ || id != id_) return false;
    if (phase == Phase::End) {
        down_ = false;
        out = {InputEvent::Kind::PointerUp, position};
    } else {
        out = {InputEvent::Kind::PointerMove, position};
    }
    return true;
}

}  // namespace engine
