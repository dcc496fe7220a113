// Cost of one step of the mission scene "Game" at wave 100 with the field full: 50 enemies
// (the wave's size), 1,000, 2,000 and 10,000, with their shots and combat texts; and the heap
// allocations a warm step makes (counters; they should be 0 once the pools have grown).
//
// Every step has a timer of its own. The ordinary steps give the minimum, median and 99th
// percentile (step_min_us, step_median_us, step_p99_us); the step right after each top-up of
// the field (which relaunches and respawns many enemies at once) is reported apart
// (topup_step_median_us, topup_step_max_us). The benchmark's own time is the mean over
// every step, top-up steps included (mean_us says so too). Five repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/instructions.h"
#include "bench/mission_field.h"
#include "engine/backend/headless/headless_platform.h"

namespace {

using benchfield::kTopUpEvery;

double Percentile(std::vector<double>& v, double q) {
    if (v.empty()) return 0;
    const size_t at = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(at), v.end());
    return v[at];
}

void BM_GameStepWave100(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    engine::HeadlessPlatform platform;
    benchfield::Mission mission(platform, int(state.range(0)));
    benchinstr::Counter instructions;
    // Room for every step's time before the first step, so the timers allocate nothing.
    std::vector<double> ordinary, afterTopUp;
    ordinary.reserve(1 << 20);
    afterTopUp.reserve(1 << 16);
    const long long allocsBefore = benchalloc::Count();
    long long allocsInTopUps = 0, steps = 0;
    double shots = 0, texts = 0, total = 0;
    instructions.Start();
    for (auto _ : state) {
        const bool topUp = steps % kTopUpEvery == 0;
        if (topUp) {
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
        const auto t0 = Clock::now();
        mission.engine().Step();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        total += us;
        if (topUp) {
            if (afterTopUp.size() < afterTopUp.capacity()) afterTopUp.push_back(us);
        } else if (ordinary.size() < ordinary.capacity()) {
            ordinary.push_back(us);
        }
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
    state.counters["mean_us"] = total / n;
    state.counters["step_min_us"] = Percentile(ordinary, 0);
    state.counters["step_median_us"] = Percentile(ordinary, 0.5);
    state.counters["step_p99_us"] = Percentile(ordinary, 0.99);
    state.counters["topup_step_median_us"] = Percentile(afterTopUp, 0.5);
    state.counters["topup_step_max_us"] = Percentile(afterTopUp, 1);
    state.SetItemsProcessed(steps);
}
double Min(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_GameStepWave100)
    ->Arg(50)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
