// Replay modes. A replay plays in a scratch data folder of its own, so watching one never
// touches the player's saved progress.
#include "app/replay_modes.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/game_app.h"
#include "app/replay.h"
#include "app/sim_report.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/core/log.h"
#include "game/feedback/sound_presets.h"
#include "game/mission/game_manager.h"
#include "game/progress/vorn_time.h"

#ifdef FD_HAVE_SDL_BACKEND
#include "engine/backend/sdl/run_windowed.h"
#include "engine/backend/sdl/sdl_platform.h"
#endif

namespace app {

namespace {

// Steps a headless replay may take to boot before its mission begins.
constexpr int kBootSteps = 1200;

// Owns one temporary folder for the length of a replay run: the constructor makes it, the
// destructor deletes it with its contents. An empty path() means it could not be made, so callers
// test that before using it.
class ScratchDir {
  public:
    ScratchDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fd-replay-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern holds the real folder name once it
        // succeeds; on failure path_ stays empty.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code overload reports a failed delete through ec instead of throwing a
        // filesystem error out of a destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Reads the replay and then checks its version, so a well-formed file can still be turned down.
// The reason is already on stderr when this returns false, and callers only need to exit.
bool Load(const Options& options, Replay& replay) {
    std::string error;
    if (!ReadReplayFile(options.replayFile, replay, &error)) {
        std::fprintf(stderr, "firewall-defence: %s\n", error.c_str());
        return false;
    }
    if (const std::string why = ReplayVersionProblem(replay); !why.empty()) {
        std::fprintf(stderr, "firewall-defence: %s: %s\n", options.replayFile.c_str(), why.c_str());
        return false;
    }
    return true;
}

// The recording decides offline and cheats are forced off, whatever the command line says; all
// other options, maxSteps among them, pass through unchanged.
Options ReplayOptions(const Options& options, const Replay& replay) {
    Options o = options;
    o.offline = replay.offline;
    o.cheats = false;
    return o;
}

}  // namespace

int RunReplayHeadless(const Options& options, std::ostream& out) {
    Replay replay;
    if (!Load(options, replay)) return 1;
    // Declared before the platform and the game, so it is destroyed after them and the folder
    // outlasts its users.
    ScratchDir scratch;
    if (scratch.path().empty()) {
        std::fprintf(stderr, "firewall-defence: cannot make a scratch folder for the replay\n");
        return 1;
    }
    engine::HeadlessPlatform platform;
    // Copied now because the replay is moved into the player below, while the step limit still
    // needs this value.
    const int64_t endStep = replay.endStep;
    const Options o = ReplayOptions(options, replay);
    GameApp game(platform, o, scratch.path());
    std::string error;
    if (!game.Boot(&error)) {
        std::fprintf(stderr, "firewall-defence: %s\n", error.c_str());
        return 1;
    }
    ReplayPlayer player(game.engine(), &game.adverts(), std::move(replay));
    // Bounds the loop when the mission never begins or never ends: an endStep of 3000 allows at
    // most 1200 + 3000 + 1 = 4201 engine steps.
    const int64_t limit = kBootSteps + endStep + 1;
    // As the simulator does: --max-steps stops the mission, a terminal shows the progress.
    auto stopped = [&] { return options.maxSteps > 0 && player.missionStep() >= options.maxSteps; };
    {
        SimProgress progress(1, StderrIsTerminal());  // cleared before the line is printed
        for (int64_t i = 0; i < limit && !player.done() && !stopped(); ++i) {
            game.engine().Step();
            if (player.playing() && GameManager::Instance)
                progress.Update(1, GameManager::Instance->currentWave, VornTime::Time());
        }
    }
    // Reports the live mission state instead of the player's line. A replay that finishes on the
    // very step of the limit counts as done and skips this; without a GameManager the run falls
    // through to the failure below.
    if (!player.done() && stopped() && GameManager::Instance) {
        const GameManager& director = *GameManager::Instance;
        PrintMissionLine(out, player.mission(), director, MissionSeconds(director));
        out.flush();
        std::fprintf(stderr, "firewall-defence: stopped after %" PRId64 " steps, in mission %d\n",
                     options.maxSteps, player.mission());
        game.engine().Quit();
        return 0;
    }
    if (!player.done() || player.line().empty()) {
        std::fprintf(stderr, "firewall-defence: the replay did not reach its mission's end\n");
        return 1;
    }
    out << player.line() << '\n';
    out.flush();
    game.engine().Quit();
    return 0;
}

#ifdef FD_HAVE_SDL_BACKEND

int RunReplay(const Options& options) {
    if (options.mode == Mode::Simulate) return RunReplayHeadless(options, std::cout);
    Replay replay;
    if (!Load(options, replay)) return 1;
    ScratchDir scratch;
    if (scratch.path().empty()) {
        std::fprintf(stderr, "firewall-defence: cannot make a scratch folder for the replay\n");
        return 1;
    }
    engine::Log::SetFile(scratch.path() + "/firewall-defence.log");
    engine::SdlPlatform platform;
    engine::SdlPlatformOptions window;
    window.prefetch = {SoundClip(Sound::MusicLoop)};  // synthesised while the window opens
    window.fullscreen = options.fullscreen.value_or(false);
    std::string error;
    if (!platform.Open(window, &error)) {
        std::fprintf(stderr, "firewall-defence: cannot open a window (%s)\n", error.c_str());
        return 1;
    }
    int status = 0;
    {
        // The inner scope destroys the player and the game before platform.Close() runs. The
        // options are built here, before the replay is moved from.
        GameApp game(platform, ReplayOptions(options, replay), scratch.path());
        if (!game.Boot(&error)) {
            std::fprintf(stderr, "firewall-defence: %s\n", error.c_str());
            status = 1;
        } else {
            ReplayPlayer player(game.engine(), &game.adverts(), std::move(replay));
            status = engine::RunWindowed(game.engine(), platform);
            // Closing the window before the replay ends prints no mission line and leaves the
            // status as RunWindowed returned it.
            if (player.done()) std::printf("%s\n", player.line().c_str());
            game.engine().Quit();
        }
    }
    platform.Close();
    engine::Log::SetFile("");
    return status;
}

#else

// Without a window backend only simulation works; status 2 sets this case apart from the 1 of a
// failed replay.
int RunReplay(const Options& options) {
    if (options.mode == Mode::Simulate) return RunReplayHeadless(options, std::cout);
    std::fprintf(stderr, "firewall-defence: this build has no window backend; use --simulate\n");
    return 2;
}

#endif

}  // namespace app
