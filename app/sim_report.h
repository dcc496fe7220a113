// What the simulator prints: one line per mission, one per hub visit, and on a terminal a
// progress bar on stderr.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ostream>

class GameManager;
class TheTower;

namespace app {

// "mission N: difficulty=... game_seconds=S".
void PrintMissionLine(std::ostream& out, int mission, const GameManager& director,
                      double gameSeconds);
// Game seconds from the director's start to the tower's fall, or to now while it stands.
double MissionSeconds(const GameManager& director);
// "hub N: bitcoin=B ethereum=E starting_wave=S stats=a,...,h research_started=R
// play_seconds=T boosts_cast=M,S" (T: the record's total play time; M and S: the play time of
// the last morale and stamina boost, 0 for never).
void PrintHubLine(std::ostream& out, int visit, const TheTower& tower);

// Missions done, the wave being played and game seconds per wall second, redrawn on one
// stderr line a few times a second; silent when stderr is not a terminal.
class SimProgress {
  public:
    SimProgress(int missions, bool enabled);
    ~SimProgress();
    void Update(int mission, int wave, double gameTime);

  private:
    using Clock = std::chrono::steady_clock;
    int missions_;
    bool enabled_;
    bool drawn_ = false;
    Clock::time_point started_ = Clock::now(), lastDraw_{};
    double firstGameTime_ = -1;
};

// Whether stderr is a terminal (the progress bar is drawn only there).
bool StderrIsTerminal();

}  // namespace app
