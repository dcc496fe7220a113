// Instructions of one mission step, for scripts/bench: run under callgrind with collection
// off at start, it collects only the steps asked for, so the count does not depend on the
// machine or its load.
//
//   valgrind --tool=callgrind --collect-atstart=no step_probe ENEMIES ordinary|topup [STEPS]
//
// ordinary: the steps between top-ups of the field; topup: only the step right after each
// top-up. Prints "steps=N"; callgrind's total divided by N is the figure.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench/mission_field.h"
#include "engine/backend/headless/headless_platform.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: step_probe ENEMIES ordinary|topup [STEPS]\n");
        return 2;
    }
    const int enemies = std::atoi(argv[1]);
    const bool topUps = std::string_view(argv[2]) == "topup";
    const int steps = argc > 3 ? std::atoi(argv[3]) : 120;
    if (enemies <= 0 || steps <= 0 || (!topUps && std::string_view(argv[2]) != "ordinary")) {
        std::fprintf(stderr, "step_probe: bad arguments\n");
        return 2;
    }
    engine::HeadlessPlatform platform;
    // Warm long enough for the pools to grow, short enough for callgrind's pace.
    benchfield::Mission mission(platform, enemies, 600);
    int counted = 0;
    for (long long step = 0; counted < steps; ++step) {
        const bool topUp = step % benchfield::kTopUpEvery == 0;
        if (topUp) mission.TopUp();
        const bool count = topUp == topUps;
        if (count) CALLGRIND_TOGGLE_COLLECT;
        mission.engine().Step();
        if (count) {
            CALLGRIND_TOGGLE_COLLECT;
            ++counted;
        }
    }
    std::printf("steps=%d\n", counted);
    return 0;
}
