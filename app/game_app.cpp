// GameApp: wiring of stores, services, engine and scenes, and the command-line modes.
#include "app/game_app.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/crash_report.h"
#include "app/games_service_choice.h"
#include "app/link_commands.h"
#include "app/quit_signals.h"
#include "app/replay.h"
#include "app/replay_modes.h"
#include "app/save_commands.h"
#include "app/simulate.h"
#include "app/version.h"
#include "app/window_modes.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/core/log.h"
#include "engine/storage/folder_files.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/paths.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/save_file.h"
#include "engine/storage/store_recovery.h"
#include "game/economy/stat_tables.h"
#include "game/progress/the_tower.h"
#include "game/scenes/scenes.h"
#include "game/services/local_advert_service.h"
#include "game/services/local_games_service.h"
#include "game/services/settings.h"
#include "game/ui/first_hints.h"
#include "game/ui/hub_manager.h"

namespace app {

// Run sorts the modes: those that need no running game return early, and the rest get a data
// folder, its lock, and the crash and quit handlers before a mode function takes over.
// GameApp::Boot then builds a game in dependency order: settings and stores, games and advert
// services, the engine, its step hooks, and last the start-up scene. The world and the two service
// Instance() slots hold raw pointers to objects this class owns, so the destructor has to take the
// engine down first. The engine(), games(), adverts() and prefs() accessors dereference what Boot
// made, so they need a Boot that returned true.
GameApp::GameApp(engine::Platform& platform, const Options& options, std::string dataDir)
    : platform_(platform), options_(options), dataDir_(std::move(dataDir)) {}

// Each Instance() slot is cleared only if it still points at this object's service, so a GameApp
// that goes away late does not unhook a service that another one installed. The comparison also
// holds after a failed Boot, when the pointers may be null.
GameApp::~GameApp() {
    engine_.reset();  // components may still call the services while they are destroyed
    recorder_.reset();
    if (GamesService::Instance() == games_.get()) GamesService::SetInstance(nullptr);
    if (AdvertService::Instance() == adverts_.get()) AdvertService::SetInstance(nullptr);
}

// A false return leaves a half-built object: engine_ is still null, and games_ may be too, so only
// destruction and saveFailure() make sense afterwards. `error` may be null.
bool GameApp::Boot(std::string* error) {
    settings_ = std::make_unique<Settings>(Settings::Load(engine::DefaultConfigDir()));
    // A damaged store is moved aside and a new one made: the cloud copy can still load.
    engine::StoreRecovery opened = engine::OpenStoreRecovering(dataDir_ + "/preferences.db");
    if (!opened.store) {
        if (error) *error = opened.error;
        return false;
    }
    prefs_ = std::move(opened.store);
    if (!opened.damagedPath.empty()) {
        // The path goes into the new store, so it is still known after a restart; the notice
        // object below carries it for this run only.
        prefs_->SetString(TheTower::RECOVERED_STORE_KEY, opened.damagedPath);
        damagedNotice_ = std::make_unique<engine::DamagedStoreNotice>();
        damagedNotice_->movedTo = opened.damagedPath;
    }
    saveFile_ = std::make_unique<engine::SaveFile>(dataDir_ + "/legacy-save.txt");
    // Every mode but Play counts as headless here, so its answers are waited for in Pump and the
    // run can be repeated.
    games_ = MakeGamesService(options_, *settings_, dataDir_, options_.mode != Mode::Play, error);
    if (!games_) return false;
    GamesService::SetInstance(games_.get());
    // Offline, adverts are never ready, so every advert failure can be played.
    adverts_ = std::make_unique<LocalAdvertService>(options_.offline);
    AdvertService::SetInstance(adverts_.get());

    engine_ = std::make_unique<engine::Engine>(platform_, options_.seed);
    engine::World& world = engine_->world();
    // All services and step hooks are in place, and the scenes registered, before LoadSceneNow at
    // the end, because the start-up scene may look them up as soon as it loads.
    world.SetService<engine::PreferenceStore>(prefs_.get());
    if (damagedNotice_) world.SetService<engine::DamagedStoreNotice>(damagedNotice_.get());
    world.SetService<engine::SaveFile>(saveFile_.get());
    world.SetService<Settings>(settings_.get());
    cheats_ = std::make_unique<HubCheats>();
    cheats_->enabled = options_.cheats;
    world.SetService<HubCheats>(cheats_.get());
    // The simulator, the screenshots and replays print and picture as they always have.
    hints_ = std::make_unique<HintSwitch>();
    // A plain played game shows hints; Play with a replay file, or Simulate, shows them only when
    // options_.hints is set.
    hints_->show = options_.hints || (options_.mode == Mode::Play && options_.replayFile.empty());
    world.SetService<HintSwitch>(hints_.get());
    // The hooks capture `this`, which works because the engine that keeps them belongs to this
    // object and is reset first in the destructor.
    engine_->AddStepHook([this] { games_->Pump(); });
    // The video counts down on real time: the stepped time that ignores the time scale.
    engine_->AddStepHook([this] { adverts_->Pump(engine_->world().time().unscaledTime); });
    // SIGTERM and SIGINT quit through the quit save. A mode whose loop does not watch the
    // platform (the simulator) ends the process once that save is done.
    engine_->AddStepHook([this] {
        // Zero means that no signal has come. The quitting() test makes the hook act once; without
        // it every later step would log the signal and call Quit again.
        const int sig = QuitSignal();
        if (sig == 0 || engine_->quitting()) return;
        engine::Log::Info("Quitting on signal " + std::to_string(sig));
        engine_->Quit();
        if (options_.mode == Mode::Simulate) {
            // _exit skips the stdio clean-up, so buffered output would be lost without this flush.
            // The status follows the shell's convention: SIGTERM (15) gives 143, SIGINT (2) gives
            // 130.
            std::fflush(nullptr);
            ::_exit(128 + sig);
        }
    });
    recorder_ =
        std::make_unique<ReplayRecorder>(*engine_, adverts_.get(), dataDir_, options_.offline);
    RegisterGameScenes(*engine_);
    engine_->LoadSceneNow(kStartupScene);
    return true;
}

std::string GameApp::saveFailure() const {
    // A save that failed and then went through on a later try lost nothing.
    return prefs_ && prefs_->lastWriteFailed() ? prefs_->lastWriteError() : std::string();
}

// A failed save turns status 0 into 1, but a status that already tells of a failure is kept: 2
// stays 2, with the message still printed.
int WithSaveStatus(const GameApp& game, int status) {
    const std::string failure = game.saveFailure();
    if (failure.empty()) return status;
    std::fprintf(stderr, "firewall-defence: the game could not be saved: %s\n", failure.c_str());
    return status == 0 ? 1 : status;
}

namespace {

// An explicit folder wins. The fallback warning goes to stderr, so it does not mix with what a
// mode prints on stdout.
std::string DataDirOf(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    bool fallback = false;
    std::string dir = engine::DefaultDataDir(&fallback);
    if (fallback)
        std::fprintf(stderr,
                     "firewall-defence: HOME and XDG_DATA_HOME are not set; the data folder is "
                     "%s\n",
                     dir.c_str());
    return dir;
}

// Only an unusable folder stops the run. A log file that cannot be opened is reported, and the
// game goes on without it.
bool PrepareDataDir(const std::string& dir) {
    std::string error;
    if (!engine::EnsureDir(dir, &error)) {
        std::fprintf(stderr, "firewall-defence: cannot use the data folder '%s': %s\n", dir.c_str(),
                     error.c_str());
        return false;
    }
    const std::string log = dir + "/firewall-defence.log";
    if (!engine::Log::SetFile(log, &error))
        std::fprintf(stderr, "firewall-defence: cannot write the log file '%s': %s\n", log.c_str(),
                     error.c_str());
    return true;
}

// A screenshot without --data-dir plays in a folder of its own, removed afterwards, so it
// never touches (or waits for) the player's data.
struct ThrowAwayFolder {
    // Empty means that no scratch folder was made, and the destructor then leaves the log and the
    // disk alone.
    std::string path;
    ~ThrowAwayFolder() {
        if (path.empty()) return;
        // PrepareDataDir pointed the log into this folder, so the log is moved off it before the
        // files go. The error_code form of remove_all reports a failure instead of throwing, which
        // a destructor must not do.
        engine::Log::SetFile("");
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

int Run(const Options& options) {
    switch (options.mode) {
        case Mode::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case Mode::Version:
            std::printf("firewall-defence %s\n", Version());
            return 0;
        case Mode::Tables:
            WriteTablesCsv(std::cout);
            return 0;
        case Mode::ExportSave:
            return ExportSave(DataDirOf(options), options.file);  // read-only: no lock
        case Mode::ImportSave:
            return ImportSave(DataDirOf(options), options.file);  // locks while it writes
        default:
            break;
    }
    if (!options.replayFile.empty()) return RunReplay(options);
    ThrowAwayFolder scratch;
    std::string dataDir;
    if (options.mode == Mode::Screenshot && options.dataDir.empty()) {
        char pattern[] = "/tmp/firewall-defence-screenshot-XXXXXX";
        if (!::mkdtemp(pattern)) {
            std::perror("firewall-defence: cannot make a scratch data folder");
            return 1;
        }
        dataDir = scratch.path = pattern;
    } else {
        dataDir = DataDirOf(options);
    }
    if (!PrepareDataDir(dataDir)) return 1;
    engine::FolderLock lock;
    std::string error;
    if (!lock.Acquire(dataDir, &error)) {
        std::fprintf(stderr, "firewall-defence: %s\n", error.c_str());
        return 1;
    }
    // A copy killed while it wrote a backup or a replay left its temp file; the lock says no
    // copy writes there now.
    for (const char* folder : {"/backups", "/replays"})
        if (const int n = engine::RemoveOrphanTemps(dataDir + folder))
            engine::Log::Info("Removed " + std::to_string(n) + " unfinished file(s) in " + dataDir +
                              folder);
    InstallCrashReports(dataDir + "/crashes");
    InjectFaultIfAsked();
    InstallQuitSignals();
    switch (options.mode) {
        case Mode::Play:
            return PlayWindowed(options, dataDir);
        case Mode::Screenshot:
            return TakeScreenshot(options, dataDir);
        case Mode::Simulate:
            return RunSimulation(options, dataDir);
        case Mode::LinkCode:
            return PrintLinkCode(options, dataDir);
        case Mode::Link:
            return LinkThisMachine(options, dataDir);
        default:
            std::fprintf(stderr,
                         "firewall-defence: this mode is not available in this build yet\n");
            return 2;
    }
}

}  // namespace app
