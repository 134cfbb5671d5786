// The exact solve of a turn: its time cold (outcome tables made on first use) and warm, its memory, and the
// computer player's expected points.

#include "dice/optimum/optimum.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

void BM_Solve(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        optimum::Solver solver;
        benchmark::DoNotOptimize(solver.throwing(0, 6));
        bytes = solver.tableBytes();
    }
    state.counters["solver_bytes"] = static_cast<double>(bytes);
    state.counters["shared_bytes"] = static_cast<double>(optimum::sharedTableBytes());
}
BENCHMARK(BM_Solve)->Unit(benchmark::kMillisecond);

void BM_ComputerExpected(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(optimum::computerExpected());
    }
}
BENCHMARK(BM_ComputerExpected)->Unit(benchmark::kMillisecond);

void BM_AdviseOneThrow(benchmark::State& state) {
    const optimum::Solver solver;
    const optimum::Counts thrown = {1, 0, 2, 0, 2, 1}; // 1, 3, 3, 5, 5, 6
    for (auto _ : state) {
        benchmark::DoNotOptimize(optimum::advise(solver, thrown, 250));
    }
}
BENCHMARK(BM_AdviseOneThrow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The first solve of a run also makes the outcome tables; that is what a player waits for once.
    auto start = std::chrono::steady_clock::now();
    optimum::Solver first;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "first solve (with the outcome tables): %.2f ms, %zu + %zu bytes, %d levels of turn points up to "
        "%d; expected best %.2f\n",
        ms, first.tableBytes(), optimum::sharedTableBytes(), first.bound() / 50, first.bound(),
        first.throwing(0, 6));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
