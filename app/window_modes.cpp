// Window modes: the SDL backend when the build has it, headless otherwise.
#include "app/window_modes.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "app/game_app.h"
#include "app/window_memory.h"
#include "engine/backend/headless/headless_platform.h"
#include "game/feedback/sound_presets.h"
#include "game/mission/enemy.h"
#include "game/mission/spawn_manager.h"
#include "game/progress/the_tower.h"
#include "game/services/local_games_service.h"

#ifdef FD_HAVE_SDL_BACKEND
#include "engine/backend/sdl/run_windowed.h"
#include "engine/backend/sdl/screenshot.h"
#include "engine/backend/sdl/sdl_platform.h"
#endif

namespace app {

// Runs the game in one of three ways: in a window, without a display, or offscreen for a single
// picture. Each opens its platform first, builds a GameApp on it, boots it and drives the engine.
// PlayWindowed falls back to PlayHeadless when no window can be had, and passes EnemiesOnTheField
// to the window loop as a callback. The returned status is 0 for success, 1 when something failed
// on the way, and 2 when the request itself can't be met.
std::string EnemiesOnTheField() {
    int alive = 0;
    // The pool can hold enemies that are not alive, so the flags are added up rather than the
    // pool's size taken. Without a spawner the count is 0.
    if (const SpawnManager* spawner = SpawnManager::Instance)
        for (const Enemy* e : spawner->enemiesPool()) alive += e->isAlive;
    return std::to_string(alive) + " enemies";
}

namespace {
bool BootOrSay(GameApp& game) {
    std::string error;
    if (game.Boot(&error)) return true;
    std::fprintf(stderr, "firewall-defence: %s\n", error.c_str());
    return false;
}
}  // namespace

int PlayHeadless(const Options& options, const std::string& dataDir) {
    // Declared before the game, which uses it, so that it is destroyed after the game.
    engine::HeadlessPlatform platform;
    GameApp game(platform, options, dataDir);
    if (!BootOrSay(game)) return 1;
    std::printf(
        "firewall-defence: no display: running the game headless for %.0f seconds of "
        "game time, then quitting.\n",
        options.headlessSeconds);
    // Flushed before the long run, so the player sees the notice now even when the output is a
    // pipe.
    std::fflush(stdout);
    game.engine().RunSeconds(options.headlessSeconds);  // a signal ends it early
    std::printf("firewall-defence: stopped in scene \"%s\" after %llu steps.\n",
                game.engine().world().activeScene().c_str(),
                static_cast<unsigned long long>(game.engine().world().time().frameCount));
    game.engine().Quit();
    return 0;
}

#ifdef FD_HAVE_SDL_BACKEND

int PlayWindowed(const Options& options, const std::string& dataDir) {
    engine::SdlPlatform platform;
    engine::SdlPlatformOptions window;
    window.prefetch = {SoundClip(Sound::MusicLoop)};  // synthesised while the window opens
    // The size and mode of the last run, fitted to this display; the command line's mode wins.
    std::optional<WindowSize> display;
    // display stays empty when the usable size can't be read, and ChooseWindow then has no upper
    // limit to apply.
    if (int w = 0, h = 0; engine::SdlPlatform::UsableDisplaySize(&w, &h)) display = {w, h};
    const WindowPlacement placement =
        ChooseWindow(ReadRememberedWindow(dataDir), options.fullscreen, display);
    window.width = placement.size.width;
    window.height = placement.size.height;
    window.fullscreen = placement.fullscreen;
    if (!dataDir.empty()) window.cacheDir = dataDir + "/cache";
    std::string error;
    if (!platform.Open(window, &error)) {
        std::fprintf(stderr, "firewall-defence: cannot open a window (%s)\n", error.c_str());
        // No GameApp exists yet at this point, so the headless run boots on the data folder as if
        // no window had been tried.
        return PlayHeadless(options, dataDir);
    }
    int status = 0;
    {
        // The inner block ends the game's life before platform.Close(), since the game holds on to
        // the platform.
        GameApp game(platform, options, dataDir);
        if (!BootOrSay(game)) {
            status = 1;
        } else {
            status = engine::RunWindowed(game.engine(), platform, EnemiesOnTheField);
            game.engine().Quit();  // saves; harmless when the window's close already did
            // Measured while the window is still open, and stored while the game's preference
            // store still exists. A failed boot never gets here, so the remembered placement is
            // kept.
            const engine::Vec2 size = platform.windowedSize();
            RememberWindow(game.prefs(), {{int(size.x), int(size.y)}, platform.Fullscreen()});
        }
    }
    platform.Close();
    return status;
}

int TakeScreenshot(const Options& options, const std::string& dataDir) {
    engine::SdlPlatform platform;
    engine::SdlPlatformOptions offscreen;
    offscreen.offscreen = true;
    offscreen.audio = false;
    if (!dataDir.empty()) offscreen.cacheDir = dataDir + "/cache";
    // A device scale draws the logical size that many times as large, as the device would.
    offscreen.width = int(std::lround(double(options.shotWidth) * options.shotScale));
    // Rounded, not cut off: 720 at 1.5 gives 1080, and 333 at 1.5 gives 499.5, so 500.
    offscreen.height = int(std::lround(double(options.shotHeight) * options.shotScale));
    offscreen.deviceScale = options.shotScale;
    // The limit is for each side after scaling and is checked before anything is opened: 4096 at 2
    // is 8192 and passes, 5000 at 2 is refused.
    if (offscreen.width > 8192 || offscreen.height > 8192) {
        std::fprintf(stderr, "firewall-defence: --size times --scale is over 8192 pixels\n");
        return 2;
    }
    offscreen.quality = options.shotQuality;
    std::string error;
    if (!platform.Open(offscreen, &error)) {
        std::fprintf(stderr, "firewall-defence: cannot render offscreen (%s)\n", error.c_str());
        return 1;
    }
    int status = 0;
    {
        GameApp game(platform, options, dataDir);
        if (!BootOrSay(game)) {
            status = 1;
        } else {
            engine::Engine& engine = game.engine();
            const std::string scene = options.scene.empty() ? "Game" : options.scene;
            engine.Step();  // the tower starts and the title scene loads
            if (!engine.HasScene(scene)) {
                std::fprintf(stderr, "firewall-defence: no scene named '%s'\n", scene.c_str());
                status = 2;
            } else {
                // The title screen loads the record of the data folder, as in play.
                for (int i = 0;
                     i < 600 && !(TheTower::Instance && TheTower::Instance->saveLoaded()); ++i)
                    engine.Step();
                // Set after the wait for the record and before the scene loads. A negative
                // startWave leaves the tower's own starting level. The wait gives up after 600
                // steps, and the picture is taken even if the record has not loaded.
                if (TheTower::Instance && options.startWave >= 0)
                    TheTower::Instance->StartingLevel = options.startWave;
                engine.world().SetQualityLevel(options.shotQuality);
                engine.LoadScene(scene);
                // Lets the freshly loaded scene play for the requested number of steps;
                // PrepareFrame then readies what the screenshot draws.
                engine.RunSteps(options.shotSteps);
                engine.PrepareFrame();
                if (!engine::SaveScreenshot(platform, engine.world(), options.file, &error)) {
                    std::fprintf(stderr, "firewall-defence: %s\n", error.c_str());
                    status = 1;
                } else {
                    std::printf("firewall-defence: wrote %s (scene \"%s\")\n", options.file.c_str(),
                                scene.c_str());
                }
            }
        }
    }
    platform.Close();
    return status;
}

#else

// Play still works in a build without a window: it says so and returns the headless run's status.
int PlayWindowed(const Options& options, const std::string& dataDir) {
    std::fprintf(stderr, "firewall-defence: this build has no window backend\n");
    return PlayHeadless(options, dataDir);
}

// A picture has no headless substitute, so the request is refused with 2.
int TakeScreenshot(const Options&, const std::string&) {
    std::fprintf(stderr, "firewall-defence: this build has no window backend for screenshots\n");
    return 2;
}

#endif

}  // namespace app
