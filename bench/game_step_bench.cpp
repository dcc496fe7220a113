// Cost of one step of the mission scene "Game" at wave 100 with the field full: 50 enemies
// (the wave's size), 1,000 and 2,000, with their shots and combat texts; and the heap
// allocations a warm step makes (counters; they should be 0 once the pools have grown).
// Five repetitions; the minimum is the figure (the machine is shared).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/alloc_counter.h"
#include "bench/instructions.h"
#include "bench/mission_field.h"
#include "engine/backend/headless/headless_platform.h"

namespace {

using benchfield::kTopUpEvery;

void BM_GameStepWave100(benchmark::State& state) {
    engine::HeadlessPlatform platform;
    benchfield::Mission mission(platform, int(state.range(0)));
    benchinstr::Counter instructions;
    const long long allocsBefore = benchalloc::Count();
    long long allocsInTopUps = 0, steps = 0;
    double shots = 0, texts = 0;
    instructions.Start();
    for (auto _ : state) {
        if (steps % kTopUpEvery == 0) {
            state.PauseTiming();
            instructions.Pause();
            const long long before = benchalloc::Count();
            mission.TopUp();
            shots += mission.Shots();
            texts += mission.Texts();
            allocsInTopUps += benchalloc::Count() - before;
            instructions.Resume();
            state.ResumeTiming();
        }
        mission.engine().Step();
        ++steps;
    }
    instructions.Pause();
    const double n = double(steps ? steps : 1);
    if (instructions.available())
        state.counters["instructions_per_step"] = double(instructions.total()) / n;
    const double samples = double((steps + kTopUpEvery - 1) / kTopUpEvery);
    state.counters["allocs_per_step"] =
        benchmark::Counter(double(benchalloc::Count() - allocsBefore - allocsInTopUps) / n);
    state.counters["enemies"] = double(state.range(0));
    state.counters["shots_in_flight"] = shots / (samples > 0 ? samples : 1);
    state.counters["combat_texts"] = texts / (samples > 0 ? samples : 1);
    state.SetItemsProcessed(steps);
}
double Min(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_GameStepWave100)
    ->Arg(50)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
