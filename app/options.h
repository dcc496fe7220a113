// Command line of firewall-defence: parsed into Options, or an error naming the argument.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Mode {
    Play,
    Help,
    Version,
    Tables,
    Simulate,
    Screenshot,
    ExportSave,
    ImportSave,
    Link,      // --link CODE: this data folder joins the code's player
    LinkCode,  // --link-code: print a code that links another machine to this player
};

struct Options {
    Mode mode = Mode::Play;
    std::string dataDir;  // empty: the default data folder
    bool offline = false;
    bool cheats = false;
    bool hints = false;  // --hints: the first-time hints in every mode, not only a played game
    std::optional<bool> fullscreen;
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string file;   // --screenshot, --export-save, --import-save
    std::string scene;  // --scene for --screenshot
    // --screenshot: picture size in pixels and steps played before it
    int shotWidth = 1280;
    int shotHeight = 720;
    float shotScale = 1;  // --scale: screen pixels per logical pixel; --size is logical
    int shotSteps = 120;
    int shotQuality = 3;  // Good, the level a new player starts at
    // --simulate
    int missions = 1;
    std::string difficulty = "Easy";
    int startWave = -1;  // -1: the record's own starting wave
    std::string strategy = "none";
    int64_t maxSteps = 0;  // 0: no limit
    // --seeds A-B: one run per seed, in child processes (--jobs N at a time; 0: the cores)
    bool seedsGiven = false;
    uint64_t seedFirst = 1, seedLast = 1;
    int jobs = 0;
    std::string replayFile;  // --replay: plays a recorded mission (in a window, or --simulate)
    double headlessSeconds = 3.0;
    std::string gamesServiceUrl;  // --games-service; empty: settings.ini, else the local one
    std::string linkCode;         // --link
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: print it and exit with status 2
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
