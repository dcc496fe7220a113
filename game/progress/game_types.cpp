// Display names of the difficulties.
#include "game/progress/game_types.h"

// Maps difficulties to names and back; parsing compares with the same names, so the two directions
// cannot disagree.
std::string_view DifficultyName(Difficulty d) {
    switch (d) {
        case Difficulty::Easy:
            return "Easy";
        case Difficulty::Medium:
            return "Medium";
        case Difficulty::Hard:
            return "Hard";
        case Difficulty::Insane:
            return "Insane";
    }
    // Reached only by a value outside the enumeration, such as 3.
    return "Easy";
}

bool ParseDifficulty(std::string_view name, Difficulty& out) {
    for (Difficulty d : kDifficulties)
        if (DifficultyName(d) == name) {
            out = d;
            return true;
        }
    // The match is case-sensitive, and out stays untouched on failure.
    return false;
}
