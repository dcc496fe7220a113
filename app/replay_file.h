// A replay: what one mission needs to play again to the step. The state at the mission's
// start (the random generator, the record, the few flags the record does not hold) and every
// input event with its step, pointer positions in reference-resolution coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/platform.h"

namespace app {

// Pointer positions are stored against this resolution, so a window of another size taps
// the same widgets and world points.
inline constexpr float kReplayWidth = 1920, kReplayHeight = 1080;

struct ReplayEvent {
    int64_t step = 0;  // steps after the mission's scene loaded; the first step is 1
    engine::InputEvent event;
};

struct Replay {
    std::string version;  // of the game that recorded it
    int mission = 1;      // the mission's number in its run
    std::string difficulty = "Easy";
    bool offline = false;
    double advertReadyIn = 0;  // real seconds until the advert service was ready
    std::array<uint32_t, 4> random{};
    std::string record;  // the save string at the start
    bool mineUnlocked = false;
    float gameTimeScale = 1, engineTimeScale = 1;
    // Game-clock seconds since the tower's last shot and last regeneration tick.
    double sinceAttack = 0, sinceRegen = 0;
    std::vector<ReplayEvent> events;
    int64_t endStep = 0;  // the step whose state the mission line reports
    std::string line;     // the mission line the recording printed
    int diedAtWave = 0;
};

// Far beyond any mission a player can play (an event a second for nearly six days of one
// mission; an event line is about 30 bytes), near enough to keep a bad file from eating memory.
inline constexpr size_t kMaxReplayEvents = 500'000;
inline constexpr size_t kMaxReplayBytes = 32u << 20;

std::string FormatReplay(const Replay& replay);
// False (with a message naming the fault) when the text is not a whole replay.
bool ParseReplay(const std::string& text, Replay& out, std::string* error);
// Reads only a regular file of at most kMaxReplayBytes, never waiting on a FIFO or a device.
bool ReadReplayFile(const std::string& path, Replay& out, std::string* error);

}  // namespace app
