// Cost of one engine step over a scene of 1,000 objects with one trivial component each,
// and the heap allocations a warm step makes (reported as a counter; it should be 0).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/alloc_counter.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/runtime/engine.h"

namespace {
struct Spinner : engine::Component {
    float angle = 0;
    void Update() override {
        // Kept in one turn: a growing angle would send sincosf down its slow path.
        angle = std::fmod(angle + world().time().deltaTime * 90.0f, 360.0f);
        transform().localRotation = engine::EulerDegrees(0, angle, 0);
    }
};

void BM_StepThousandObjects(benchmark::State& state) {
    engine::HeadlessPlatform platform;
    engine::Engine engine(platform);
    engine.RegisterScene("Bench", [](engine::Engine& e) {
        for (int i = 0; i < 1000; ++i) {
            auto& o = e.world().CreateObject("Object");
            o.transform.localPosition = {float(i % 32), 0, float(i / 32)};
            o.AddComponent<Spinner>();
        }
    });
    engine.LoadSceneNow("Bench");
    engine.RunSteps(10);  // warm: everything started, buffers grown
    const long long before = benchalloc::Count();
    long long steps = 0;
    for (auto _ : state) {
        engine.Step();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(double(benchalloc::Count() - before) / double(steps ? steps : 1));
    state.counters["objects"] = double(engine.world().objectCount());
}
BENCHMARK(BM_StepThousandObjects);
}  // namespace

BENCHMARK_MAIN();
