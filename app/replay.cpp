// Recording and playing back missions through the engine's hooks.
#include "app/replay.h"
#include "app/version.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "app/sim_report.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/storage/file_io.h"
#include "engine/storage/folder_files.h"
#include "engine/storage/paths.h"
#include "engine/storage/write_order.h"
#include "game/feedback/pop_up_manager.h"
#include "game/mission/game_manager.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"
#include "game/services/local_advert_service.h"

namespace app {

namespace {

constexpr std::string_view kMissionScene = "Game";

std::string LineOf(int mission, const GameManager& director) {
    std::ostringstream out;
    PrintMissionLine(out, mission, director, MissionSeconds(director));
    std::string line = out.str();
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

// The record as it stands, and the same text loaded back, so the mission goes on from exactly
// what a replay will load (the save text keeps floats to seven digits).
std::string SnapshotRecord(TheTower& tower) {
    const std::string record = tower.GetSaveString();
    tower.LoadFromString(record);
    return record;
}

std::string Stamp() {
    static int counter = 0;
    return ReplayStamp(std::chrono::system_clock::now(), ++counter);
}

// Keeps the newest kReplaysKept replays in the order they were written (a clock set back must
// not make the newest look oldest), the one just written and the one that reached the highest
// wave.
void Prune(const std::string& dir, const std::string& written) {
    std::string error;
    const auto listed = engine::ListRegularFiles(dir, &error);
    if (!listed) return;
    std::vector<std::string> names;
    for (const std::string& name : *listed)
        if (name.size() > 7 && name.ends_with(".replay")) names.push_back(name);
    if (int(names.size()) <= kReplaysKept) {
        engine::KeepWriteOrder(dir, engine::OldestWrittenFirst(dir, names, written), &error);
        return;
    }
    std::string best;
    int bestWave = -1;
    for (const std::string& name : names) {
        Replay r;
        if (ReadReplayFile(dir + "/" + name, r, nullptr) && r.diedAtWave > bestWave) {
            bestWave = r.diedAtWave;
            best = name;
        }
    }
    engine::PruneOldestWritten(dir, names, written, kReplaysKept, {best}, "replay");
}

}  // namespace

std::string ReplayStamp(std::chrono::system_clock::time_point now, int counter) {
    // A clock outside years 1970-9999 names the file by the nearest end of that range: the
    // name keeps its shape, and the order of writing is kept beside the files anyway.
    constexpr int64_t kLastMs = 253402300799999;  // 9999-12-31 23:59:59.999 UTC
    const int64_t ms = std::clamp<int64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count(), 0,
        kLastMs);
    const std::time_t t = std::time_t(ms / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d-%03d-%04d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms % 1000),
                  ((counter % 10000) + 10000) % 10000);
    return buf;
}

std::string ReplayVersionProblem(const Replay& replay) {
    if (replay.version == Version()) return "";
    return "this replay was recorded by version " + replay.version +
           " of the game and cannot be played by version " + Version();
}

// ---- the recorder ----

struct ReplayRecorder::State {
    engine::Engine* engine = nullptr;
    LocalAdvertService* adverts = nullptr;
    std::string dir;
    bool offline = false;
    int missions = 0;  // missions begun in this run
    bool recording = false;
    uint64_t startFrame = 0;
    Replay replay;
    std::string lastWritten;

    int64_t Step() const { return int64_t(engine->world().time().frameCount - startFrame); }

    void Begin() {
        TheTower* tower = TheTower::Instance;
        // Before the first load the record is not the player's yet: loading it back would
        // let saves through (the tower holds them until a load).
        if (!tower || !tower->saveLoaded()) return;
        replay = Replay{};
        replay.version = Version();
        replay.mission = ++missions;
        replay.difficulty = std::string(DifficultyName(tower->ChosenDifficulty));
        replay.offline = offline;
        replay.advertReadyIn = adverts ? adverts->secondsUntilReady() : 0;
        replay.random = engine->world().random().State();
        replay.record = SnapshotRecord(*tower);
        replay.mineUnlocked = tower->mineUnlocked;
        replay.gameTimeScale = VornTime::TimeScale();
        replay.engineTimeScale = engine->world().time().timeScale;
        replay.sinceAttack = VornTime::Time() - tower->LastAttackTime();
        replay.sinceRegen = VornTime::Time() - tower->LastRegenTime();
        startFrame = engine->world().time().frameCount;
        recording = true;
    }

    // `endStep`: the step at whose beginning the line's state holds.
    void Finish(const GameManager& director, int64_t endStep) {
        recording = false;
        replay.endStep = endStep;
        replay.diedAtWave = director.currentWave;
        replay.line = LineOf(replay.mission, director);
        std::string error;
        if (!engine::EnsureDir(dir, &error)) {
            engine::Log::Warning("No replay written: " + error);
            return;
        }
        const std::string path = dir + "/" + Stamp() + ".replay";
        if (!engine::WriteFileAtomic(path, FormatReplay(replay), &error)) {
            engine::Log::Warning("No replay written: " + error);
            return;
        }
        lastWritten = path;
        Prune(dir, path.substr(dir.size() + 1));
    }

    void Record(const engine::InputEvent& ev) {
        using K = engine::InputEvent::Kind;
        // Typed text has no field to go to in a mission (a window types a letter with every
        // key, the mute key's too), and the file keeps no text.
        if (!recording || ev.kind == K::Quit || ev.kind == K::Resize || ev.kind == K::Text) return;
        ReplayEvent e{Step(), ev};
        const engine::Vec2 screen = engine->platform().ScreenSize();
        if (screen.x > 0 && screen.y > 0)
            e.event.position = {ev.position.x * kReplayWidth / screen.x,
                                ev.position.y * kReplayHeight / screen.y};
        replay.events.push_back(e);
    }
};

ReplayRecorder::ReplayRecorder(engine::Engine& engine, LocalAdvertService* adverts,
                               std::string dataDir, bool offline)
    : state_(std::make_shared<State>()) {
    state_->engine = &engine;
    state_->adverts = adverts;
    state_->dir = std::move(dataDir) + "/replays";
    state_->offline = offline;
    std::weak_ptr<State> weak = state_;
    engine.AddSceneLoadingHook([weak](std::string_view scene) {
        auto s = weak.lock();
        if (!s) return;
        // Leaving the mission early: the line tells the state at the end of this step.
        if (s->recording && GameManager::Instance) s->Finish(*GameManager::Instance, s->Step() + 1);
        if (scene == kMissionScene) s->Begin();
    });
    engine.AddInputHook([weak](const engine::InputEvent& ev) {
        if (auto s = weak.lock()) s->Record(ev);
    });
    // The tower fell in the step before: its state is the mission's end.
    engine.AddStepHook([weak] {
        auto s = weak.lock();
        const GameManager* director = GameManager::Instance;
        if (s && s->recording && director && director->started() && !director->isAlive())
            s->Finish(*director, s->Step());
    });
    engine.AddQuitHook([weak] {
        auto s = weak.lock();
        if (s && s->recording && GameManager::Instance)
            s->Finish(*GameManager::Instance, s->Step() + 1);
    });
}

ReplayRecorder::~ReplayRecorder() = default;

const std::string& ReplayRecorder::lastWritten() const {
    return state_->lastWritten;
}

// ---- the player ----

struct ReplayPlayer::State {
    engine::Engine* engine = nullptr;
    LocalAdvertService* adverts = nullptr;
    Replay replay;
    enum class Phase { Booting, Loading, Playing, Done } phase = Phase::Booting;
    uint64_t startFrame = 0;
    size_t next = 0;  // the next event to feed
    std::string line;

    int64_t Step() const { return int64_t(engine->world().time().frameCount - startFrame); }

    // The game has booted and loaded its (empty) record: the mission may begin.
    void Boot() {
        const TheTower* tower = TheTower::Instance;
        if (!tower || !tower->saveLoaded() || tower->savePending()) return;
        // A service message of this boot (a failed sign-in) is no part of the mission.
        if (PopUpManager* popUp = PopUpManager::Instance; popUp && popUp->shown()) {
            popUp->OnClick();
            return;
        }
        phase = Phase::Loading;
        engine->LoadScene(kMissionScene);
    }

    void Begin() {
        TheTower* tower = TheTower::Instance;
        if (!tower) return;
        tower->GetSaveString();  // anchors the play time at this step, as the recording did
        if (!tower->LoadFromString(replay.record))
            engine::Log::Warning("The replay's record did not load; it plays from a new game");
        Difficulty d = Difficulty::Easy;
        ParseDifficulty(replay.difficulty, d);
        tower->ChosenDifficulty = d;
        tower->mineUnlocked = replay.mineUnlocked;
        VornTime::SetTimeScale(replay.gameTimeScale);
        engine->world().time().timeScale = replay.engineTimeScale;
        if (adverts) adverts->SetReadyIn(replay.advertReadyIn);
        tower->SetCombatTimers(VornTime::Time() - replay.sinceAttack,
                               VornTime::Time() - replay.sinceRegen);
        engine->world().random().SetState(replay.random);
        startFrame = engine->world().time().frameCount;
        phase = Phase::Playing;
    }

    bool Feed(engine::InputEvent& out) {
        if (phase != Phase::Playing || next >= replay.events.size() ||
            replay.events[next].step != Step())
            return false;
        out = replay.events[next++].event;
        const engine::Vec2 screen = engine->platform().ScreenSize();
        out.position = {out.position.x * screen.x / kReplayWidth,
                        out.position.y * screen.y / kReplayHeight};
        return true;
    }

    void End(const GameManager* director) {
        phase = Phase::Done;
        if (director) line = LineOf(replay.mission, *director);
        engine->SetInputSource(nullptr);  // the viewer may play on
    }
};

ReplayPlayer::ReplayPlayer(engine::Engine& engine, LocalAdvertService* adverts, Replay replay)
    : state_(std::make_shared<State>()) {
    state_->engine = &engine;
    state_->adverts = adverts;
    state_->replay = std::move(replay);
    std::weak_ptr<State> weak = state_;
    engine.AddSceneLoadingHook([weak](std::string_view scene) {
        auto s = weak.lock();
        if (!s) return;
        if (s->phase == State::Phase::Playing) s->End(GameManager::Instance);
        if (scene == kMissionScene && s->phase == State::Phase::Loading) s->Begin();
    });
    engine.AddStepHook([weak] {
        auto s = weak.lock();
        if (!s) return;
        if (s->phase == State::Phase::Booting) s->Boot();
        if (s->phase == State::Phase::Playing && s->Step() >= s->replay.endStep)
            s->End(GameManager::Instance);
    });
    engine.SetInputSource([weak](engine::InputEvent& out) {
        auto s = weak.lock();
        return s && s->Feed(out);
    });
}

ReplayPlayer::~ReplayPlayer() {
    if (state_->phase != State::Phase::Done) state_->engine->SetInputSource(nullptr);
}

bool ReplayPlayer::done() const {
    return state_->phase == State::Phase::Done;
}

const std::string& ReplayPlayer::line() const {
    return state_->line;
}

bool ReplayPlayer::playing() const {
    return state_->phase == State::Phase::Playing;
}

int64_t ReplayPlayer::missionStep() const {
    return state_->phase == State::Phase::Playing ? state_->Step() : 0;
}

int ReplayPlayer::mission() const {
    return state_->replay.mission;
}

}  // namespace app
