// One frame at 1280×720, quality 2, offscreen (Mesa's software renderer): the table scene with six dice and
// its widgets, beside a bare frame (clear plus one GUI window) measured in the same run. The ratio is the
// figure to watch: the table frame should cost at most three bare frames.
//
// BM_TableOverBare measures the ratio itself, in alternating blocks of bare and table frames of one scene
// (its table hidden for the bare frames), so that a machine whose speed drifts during the run moves both
// figures alike. Its counters are the median frame times and their ratio.
//
//   build/release/bench/render/render_bench --benchmark_counters_tabular=true

#include "bench/support/window_bench.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// One window and App for both benchmarks, so that both figures come from the same process and GL context.
struct Fixture : bench::WindowBench {
    void bare() {
        showBare();
        settle();
    }
    void table() {
        if (!app->loadSceneNow("demoStol"))
            std::abort();
        settle();
    }
    void settle() {
        for (int i = 0; i < 200; ++i)
            app->frame(); // shaders compiled, dice at rest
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

// The table scene with every root object but the camera hidden and a GUI window shown is the bare frame.
void showTableOnly(Fixture& f, bool table) {
    engine::GameObject* window = f.app->scene()->findAny("okno");
    if (!window) {
        window = f.app->scene()->createObject("okno");
        window->addComponent<bench::OneWindow>();
    }
    for (const auto& root : f.app->scene()->roots())
        if (root->name() != "Kamera")
            root->setActive(table);
    window->setActive(!table);
}

double medianMs(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_TableOverBare(benchmark::State& state) {
    Fixture& f = fixture();
    f.table();
    std::vector<double> bare, table;
    auto timed = [&](std::vector<double>& into) {
        auto t0 = std::chrono::steady_clock::now();
        f.app->frame();
        f.driver->finish();
        into.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    };
    for (auto _ : state) {
        for (int round = 0; round < 10; ++round) {
            showTableOnly(f, false);
            f.app->frame(); // the first frame after a switch is not counted
            for (int i = 0; i < 5; ++i)
                timed(bare);
            showTableOnly(f, true);
            f.app->frame();
            for (int i = 0; i < 5; ++i)
                timed(table);
        }
    }
    const double b = medianMs(bare), t = medianMs(table);
    state.counters["bare_ms"] = b;
    state.counters["table_ms"] = t;
    state.counters["ratio"] = t / b;
}

BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_TableOverBare)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
