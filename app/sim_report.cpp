// The simulator's lines and its progress bar.
#include "app/sim_report.h"

#include <unistd.h>

#include <cinttypes>
#include <cmath>
#include <string>

#include "game/mission/game_manager.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"

namespace app {

// Turns the state of a run into key=value lines on the caller's stream, while the progress bar
// goes straight to stderr and so stays out of the results. The mission line is also read by a
// program: the sweep's summary finds "mission N:", then died_at_wave, then reward_bitcoin in it,
// so those names and their order must stay in step with that pattern. SimProgress keeps its first
// game time and last draw between calls, to work out a rate and limit redraws.
void PrintMissionLine(std::ostream& out, int mission, const GameManager& d, double gameSeconds) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "mission %d: difficulty=%s start_wave=%d died_at_wave=%d waves_completed=%" PRId64
                  " reward_bitcoin=%d kills=%d loot=%d shots=%d shockwaves=%d mines=%d"
                  " game_seconds=%.1f\n",
                  mission, std::string(DifficultyName(d.currentDifficulty)).c_str(), d.StartingWave,
                  d.currentWave, int64_t(d.currentWave) - d.StartingWave, d.record.defeatReward,
                  d.record.kills, d.record.lootDropped, d.record.shotsFired, d.record.shockWaves,
                  d.record.minesLaid, gameSeconds);
    out << buf;
}

double MissionSeconds(const GameManager& d) {
    const double end = d.isAlive() ? VornTime::Time() : d.record.endTime;
    // A replay's clock starts elsewhere than its run's, which moves the difference in its last
    // bits (945.449999999 against 945.450000001); to the microsecond, both print alike.
    return std::round((end - d.record.startTime) * 1e6) / 1e6;
}

void PrintHubLine(std::ostream& out, int visit, const TheTower& t) {
    // A list shorter than the index counts as zeros, so a record with few entries still prints
    // kStatCount stats.
    auto at = [](const std::vector<int32_t>& v, int i) {
        return i < int(v.size()) ? v[size_t(i)] : 0;
    };
    std::string stats;
    for (int s = 0; s < kStatCount; ++s) {
        if (s) stats += ',';
        stats += std::to_string(at(t.TowerStats, s));
    }
    int started = 0;
    // A research time of 0 means not started; each comparison adds 0 or 1.
    for (float r : t.ResearchTime) started += r > 0;
    out << "hub " << visit << ": bitcoin=" << at(t.Currencies, Index(Currency::Bitcoin))
        << " ethereum=" << at(t.Currencies, Index(Currency::Ethereum))
        << " starting_wave=" << t.StartingLevel << " stats=" << stats
        << " research_started=" << started << '\n';
}

bool StderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

SimProgress::SimProgress(int missions, bool enabled) : missions_(missions), enabled_(enabled) {}

SimProgress::~SimProgress() {
    if (drawn_) std::fputs("\r\033[K", stderr);  // leave the terminal as it was
}

void SimProgress::Update(int mission, int wave, double gameTime) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    // The game clock may have run before the first call, so the rate counts from there; -1 marks
    // that no call has come yet.
    if (firstGameTime_ < 0) firstGameTime_ = gameTime;
    if (drawn_ && now - lastDraw_ < std::chrono::milliseconds(250)) return;
    lastDraw_ = now;
    drawn_ = true;
    const double wall = std::chrono::duration<double>(now - started_).count();
    const double rate = wall > 0 ? (gameTime - firstGameTime_) / wall : 0;
    constexpr int kWidth = 30;
    // The mission being played is not counted as done: mission 3 of 4 gives 2 * 30 / 4 = 15 marks.
    const int done = missions_ > 0 ? (mission - 1) * kWidth / missions_ : 0;
    std::string bar(size_t(done), '#');
    bar.resize(kWidth, '.');
    // The return code goes back to the line's start, and the closing erase code removes what a
    // longer earlier text left behind.
    std::fprintf(stderr, "\r[%s] mission %d/%d  wave %d  %.0f game s/s\033[K", bar.c_str(), mission,
                 missions_, wave, rate);
    std::fflush(stderr);
}

}  // namespace app
