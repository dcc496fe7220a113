// The page's input in the engine's terms: a key's DOM code to a Key, the first finger as the
// pointer. Pure (no browser calls), so the rules are the same wherever they are read.
#pragma once

#include <string_view>

#include "engine/runtime/input.h"
#include "engine/runtime/platform.h"

namespace engine {

// KeyboardEvent.code ("KeyA", "ArrowLeft", ...) to a Key; None for keys the game ignores.
// The mute key follows the letter the layout types (KeyboardEvent.key), as in the window.
Key KeyFromDomCode(std::string_view code, std::string_view key);

// Touches: the first finger down is the pointer until it lifts; the others are ignored.
class FirstFinger {
  public:
    enum class Phase { Start, Move, End };
    // True with `out` filled when this finger's change reaches the game.
    bool Translate(Phase phase, long id, Vec2 position, InputEvent& out);
    bool down() const { return down_; }

  private:
    bool down_ = false;
    long id_ = 0;
};

}  // namespace engine
