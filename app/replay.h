// Replays: the recorder that writes every mission of a run to <data>/replays/<stamp>.replay
// (the last 20 kept, and the one that reached the highest wave), and the player that boots
// into a recorded mission and feeds it its events step by step.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "app/replay_file.h"

namespace engine {
class Engine;
}
class LocalAdvertService;

namespace app {

inline constexpr int kReplaysKept = 20;

class ReplayRecorder {
  public:
    ReplayRecorder(engine::Engine& engine, LocalAdvertService* adverts, std::string dataDir,
                   bool offline);
    ~ReplayRecorder();
    // The path of the last replay written; empty before the first.
    const std::string& lastWritten() const;

    struct State;

  private:
    std::shared_ptr<State> state_;  // shared with the engine's hooks
};

class ReplayPlayer {
  public:
    ReplayPlayer(engine::Engine& engine, LocalAdvertService* adverts, Replay replay);
    ~ReplayPlayer();
    // The mission has reached the recording's last step (or left its scene).
    bool done() const;
    // The mission line of the replayed mission, once done.
    const std::string& line() const;
    // The mission is playing; its steps so far (0 before it begins); its number in its run.
    bool playing() const;
    int64_t missionStep() const;
    int mission() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// "20261225-131500-123-0001": the UTC time of `now` to the millisecond and the last four digits
// of `counter`, which tells apart replays of one millisecond; always of this shape.
std::string ReplayStamp(std::chrono::system_clock::time_point now, int counter);

// The replay's version against this game's: empty when it may play, else why not.
std::string ReplayVersionProblem(const Replay& replay);

}  // namespace app
