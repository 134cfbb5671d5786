// One frame at 1280×720, quality 2, offscreen (Mesa's software renderer): the table scene with six dice and its
// widgets, beside a bare frame (clear plus one GUI window) measured in the same run. The ratio is the
// figure to watch: the table frame should cost at most three bare frames.
//
//   build/release/bench/render/render_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/window_bench.h"

namespace {

// One window and App for both benchmarks, so that both figures come from the same process and GL context.
struct Fixture : bench::WindowBench {
    void bare() {
        showBare();
        settle();
    }
    void table() {
        if (!app->loadSceneNow("demoStol")) std::abort();
        settle();
    }
    void settle() {
        for (int i = 0; i < 200; ++i) app->frame(); // shaders compiled, dice at rest
        driver->finish();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void frames(benchmark::State& state, Fixture& f) {
    for (auto _ : state) {
        f.app->frame();
        f.driver->finish();
    }
}

void BM_BareFrame(benchmark::State& state) {
    fixture().bare();
    frames(state, fixture());
}
void BM_TableFrame(benchmark::State& state) {
    fixture().table();
    frames(state, fixture());
}

BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

BENCHMARK_MAIN();
