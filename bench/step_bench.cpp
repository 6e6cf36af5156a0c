// One time step of the built-in scene: time per step and cells per second.
#include "WaveField.h"

#include <benchmark/benchmark.h>

namespace {

void BM_StepField(benchmark::State& state) {
    WaveField field;
    float phase = 0.0f;
    for (auto _ : state) {
        phase = nextSourcePhase(phase, timeStep);
        field.stepField(phase, timeStep, cellSpacingX, 1);
        benchmark::DoNotOptimize(field.displacement);
    }
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * GRID_CELLS,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepField);

}  // namespace

BENCHMARK_MAIN();
