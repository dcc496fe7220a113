// The mission step, timed in the page: the same field as the native benchmark (five rounds,
// top-ups outside the timing), so the two figures compare.
#include "app/web/step_bench.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/mission_field.h"
#include "engine/backend/headless/headless_platform.h"

namespace app {

int RunPageStepBench() {
    constexpr int kRounds = 5;
    constexpr int kStepsPerRound = 600;
    for (int enemies : {50, 1000}) {
        engine::HeadlessPlatform platform;
        benchfield::Mission mission(platform, enemies);
        std::vector<double> perStep;
        for (int round = 0; round < kRounds; ++round) {
            double spent = 0;
            // Timed a block at a time: the page's clock ticks in microseconds, coarser than
            // a step.
            for (int i = 0; i < kStepsPerRound; i += benchfield::kTopUpEvery) {
                mission.TopUp();
                const double start = emscripten_get_now();
                for (int k = 0; k < benchfield::kTopUpEvery; ++k) mission.engine().Step();
                spent += emscripten_get_now() - start;
            }
            perStep.push_back(1000.0 * spent / kStepsPerRound);
        }
        std::sort(perStep.begin(), perStep.end());
        std::printf("fd: bench step enemies=%d steps=%d min_us=%.1f median_us=%.1f worst_us=%.1f\n",
                    enemies, kRounds * kStepsPerRound, perStep.front(), perStep[kRounds / 2],
                    perStep.back());
        std::fflush(stdout);
    }
    std::printf("fd: bench done\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace app
