// The mission step at wave 100 (the field of game_step_bench: 50 and 1,000 enemies) timed in
// a web page, to set beside the native figure. Built with emcc by scripts/bench against the
// web build's libraries; prints one JSON line per field size.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/mission_field.h"
#include "engine/backend/headless/headless_platform.h"

namespace {

constexpr int kRepetitions = 5;
constexpr int kBlocks = 40;  // of kTopUpEvery steps each, the top-up outside the timing

double MicrosecondsPerStep(benchfield::Mission& mission) {
    double total = 0;
    for (int b = 0; b < kBlocks; ++b) {
        mission.TopUp();
        const double start = emscripten_get_now();
        for (int i = 0; i < benchfield::kTopUpEvery; ++i) mission.engine().Step();
        total += emscripten_get_now() - start;
    }
    return total * 1000.0 / double(kBlocks * benchfield::kTopUpEvery);
}

}  // namespace

int main() {
    for (int enemies : {50, 1000}) {
        engine::HeadlessPlatform platform;
        benchfield::Mission mission(platform, enemies);
        std::vector<double> runs;
        for (int r = 0; r < kRepetitions; ++r) runs.push_back(MicrosecondsPerStep(mission));
        std::sort(runs.begin(), runs.end());
        std::printf(
            "fd-bench: {\"enemies\": %d, \"min_us\": %.2f, \"median_us\": %.2f, "
            "\"max_us\": %.2f}\n",
            enemies, runs.front(), runs[runs.size() / 2], runs.back());
    }
    std::printf("fd-bench: done\n");
    return 0;
}
