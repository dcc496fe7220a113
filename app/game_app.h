// GameApp: one running game. Opens the data folder's stores, brings up the services, builds
// the engine on a platform backend, registers the scenes and loads the start-up scene.
#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "engine/runtime/engine.h"

namespace engine {
class PreferenceStore;
class SaveFile;
struct DamagedStoreNotice;
}  // namespace engine
class LocalAdvertService;
class GamesService;
struct Settings;
struct HubCheats;
struct HintSwitch;

namespace app {

class ReplayRecorder;

class GameApp {
  public:
    GameApp(engine::Platform& platform, const Options& options, std::string dataDir);
    ~GameApp();

    // False (with a message in `error`) when the data folder's stores cannot be opened.
    bool Boot(std::string* error);
    engine::Engine& engine() { return *engine_; }
    GamesService& games() { return *games_; }
    LocalAdvertService& adverts() { return *adverts_; }
    engine::PreferenceStore& prefs() { return *prefs_; }
    const std::string& dataDir() const { return dataDir_; }
    // A local save failed in this run: the reason, else "".
    std::string saveFailure() const;

  private:
    engine::Platform& platform_;
    Options options_;
    std::string dataDir_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<HubCheats> cheats_;  // --cheats: the hub's developer cheat key
    std::unique_ptr<HintSwitch> hints_;  // a new player's hints: a played game, or --hints
    std::unique_ptr<engine::PreferenceStore> prefs_;
    std::unique_ptr<engine::DamagedStoreNotice> damagedNotice_;
    std::unique_ptr<engine::SaveFile> saveFile_;
    std::unique_ptr<GamesService> games_;
    std::unique_ptr<LocalAdvertService> adverts_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<ReplayRecorder> recorder_;  // every mission to <data>/replays
};

// Runs the mode the options name; returns the process exit status.
int Run(const Options& options);

// Prints the reason and returns 1 when a local save of `game` failed; else `status`.
int WithSaveStatus(const GameApp& game, int status);

}  // namespace app
