// One selection change through the dice set: the cost of a tap on a die before the table redraws.

#include "dice/die.h"
#include "dice/dieces.h"

#include <array>
#include <benchmark/benchmark.h>

namespace {

void BM_SpracujSelekt(benchmark::State& state) {
    std::array<Die, 6> dice;
    Dieces set(nullptr, nullptr, nullptr, [] { return true; });
    const std::array<int, 6> faces = {0, 1, 2, 3, 4, 5}; // a straight: the combination paths run too
    for (int i = 0; i < 6; ++i) {
        dice[i].ustalenaHodnotaKocky = faces[i];
        set.k[i] = &dice[i];
    }
    set.jePovolenySelect = true;
    int i = 0;
    for (auto _ : state) {
        set.SpracujSelekt(i);
        benchmark::DoNotOptimize(set.bodyAktualHodu);
        i = i == 5 ? 0 : i + 1;
    }
}
BENCHMARK(BM_SpracujSelekt);

} // namespace

BENCHMARK_MAIN();
