// GameApp: wiring of stores, services, engine and scenes, and the command-line modes.
#include "app/game_app.h"

#include <cstdio>
#include <iostream>

#include "app/games_service_choice.h"
#include "app/link_commands.h"
#include "app/save_commands.h"
#include "app/simulate.h"
#include "app/window_modes.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/core/log.h"
#include "engine/storage/paths.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/save_file.h"
#include "game/economy/stat_tables.h"
#include "game/scenes/scenes.h"
#include "game/services/local_advert_service.h"
#include "game/services/local_games_service.h"
#include "game/services/settings.h"
#include "game/ui/hub_manager.h"

namespace app {

GameApp::GameApp(engine::Platform& platform, const Options& options, std::string dataDir)
    : platform_(platform), options_(options), dataDir_(std::move(dataDir)) {}

GameApp::~GameApp() {
    engine_.reset();  // components may still call the services while they are destroyed
    if (GamesService::Instance() == games_.get()) GamesService::SetInstance(nullptr);
    if (AdvertService::Instance() == adverts_.get()) AdvertService::SetInstance(nullptr);
}

bool GameApp::Boot(std::string* error) {
    settings_ = std::make_unique<Settings>(Settings::Load(engine::DefaultConfigDir()));
    prefs_ = engine::PreferenceStore::Open(dataDir_ + "/preferences.db", error);
    if (!prefs_) return false;
    saveFile_ = std::make_unique<engine::SaveFile>(dataDir_ + "/legacy-save.txt");
    games_ = MakeGamesService(options_, *settings_, dataDir_, options_.mode != Mode::Play, error);
    if (!games_) return false;
    GamesService::SetInstance(games_.get());
    // Offline, adverts are never ready, so every advert failure can be played.
    adverts_ = std::make_unique<LocalAdvertService>(options_.offline);
    AdvertService::SetInstance(adverts_.get());

    engine_ = std::make_unique<engine::Engine>(platform_, options_.seed);
    engine::World& world = engine_->world();
    world.SetService<engine::PreferenceStore>(prefs_.get());
    world.SetService<engine::SaveFile>(saveFile_.get());
    world.SetService<Settings>(settings_.get());
    cheats_ = std::make_unique<HubCheats>();
    cheats_->enabled = options_.cheats;
    world.SetService<HubCheats>(cheats_.get());
    engine_->AddStepHook([this] { games_->Pump(); });
    // The video counts down on real time: the stepped time that ignores the time scale.
    engine_->AddStepHook([this] { adverts_->Pump(engine_->world().time().unscaledTime); });
    RegisterGameScenes(*engine_);
    engine_->LoadSceneNow(kStartupScene);
    return true;
}

namespace {

bool PrepareDataDir(const Options& options, std::string& dir) {
    dir = options.dataDir.empty() ? engine::DefaultDataDir() : options.dataDir;
    std::string error;
    if (!engine::EnsureDir(dir, &error)) {
        std::fprintf(stderr, "firewall-defence: cannot use the data folder '%s': %s\n", dir.c_str(),
                     error.c_str());
        return false;
    }
    engine::Log::SetFile(dir + "/firewall-defence.log");
    return true;
}

}  // namespace

int Run(const Options& options) {
    switch (options.mode) {
        case Mode::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case Mode::Version:
            std::printf("firewall-defence %s\n", FD_VERSION);
            return 0;
        case Mode::Tables:
            WriteTablesCsv(std::cout);
            return 0;
        default:
            break;
    }
    std::string dataDir;
    if (!PrepareDataDir(options, dataDir)) return 1;
    switch (options.mode) {
        case Mode::Play:
            return PlayWindowed(options, dataDir);
        case Mode::Screenshot:
            return TakeScreenshot(options, dataDir);
        case Mode::Simulate:
            return RunSimulation(options, dataDir);
        case Mode::ExportSave:
            return ExportSave(dataDir, options.file);
        case Mode::ImportSave:
            return ImportSave(dataDir, options.file);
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
