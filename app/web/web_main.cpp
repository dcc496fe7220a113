// firewall-defence in a page: the page's arguments (from its URL) are the command line.
// Play runs on the animation frame after main returns; --simulate prints its lines (to the
// console) and ends; --bench-step (?bench-step) times the mission step (step_bench.h).
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/simulate.h"
#include "app/version.h"
#include "app/web/page_game.h"
#include "app/web/step_bench.h"
#include "engine/core/log.h"
#include "engine/storage/paths.h"
#include "game/economy/stat_tables.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The page's own mode, not a flag of the desktop's command line.
    if (args.size() == 1 && args[0] == "--bench-step") return app::RunPageStepBench();
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    app::Options& options = parsed.options;
    if (!options.dataDir.empty()) {
        std::fprintf(stderr, "firewall-defence: the page keeps its data in the browser\n");
        return 2;
    }
    switch (options.mode) {
        case app::Mode::Version:
            std::printf("firewall-defence %s\n", app::Version());
            return 0;
        case app::Mode::Tables:
            WriteTablesCsv(std::cout);
            std::cout.flush();
            return 0;
        case app::Mode::Play:
            return app::PlayInPage(options);
        case app::Mode::Simulate: {
            // A fresh folder in memory, never the player's: the same start as a native run on
            // a new --data-dir.
            const std::string dir = "/simulate";
            std::string error;
            if (!engine::EnsureDir(dir, &error)) {
                std::fprintf(stderr, "firewall-defence: %s\n", error.c_str());
                return 1;
            }
            const int status = app::RunSimulation(options, dir);
            std::printf("fd: simulate done status=%d\n", status);
            std::fflush(stdout);
            return status;
        }
        default:
            std::fprintf(stderr, "firewall-defence: this mode is not available in the page\n");
            return 2;
    }
}
