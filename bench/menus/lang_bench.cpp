// Loading the texts of one language from the shipped resource, as every screen does when it starts.

#include "engine/core/resources.h"
#include "menus/lang.h"

#include <benchmark/benchmark.h>

namespace {

void BM_setLanguage(benchmark::State& state) {
    const engine::ResourceRootsScope roots({TAMBREL_BENCH_RESOURCES_DIR});
    Lang lang("Deutch");
    // Every key of the language element, the seed's and the added ones.
    if (lang.Strings.size() != Lang::keys().size() + Lang::addedKeys().size()) {
        state.SkipWithError("the shipped language resource did not load");
        return;
    }
    for (auto _ : state) {
        lang.setLanguage("Deutch"); // the last language element: the longest search
        benchmark::DoNotOptimize(lang.Strings.size());
    }
}
BENCHMARK(BM_setLanguage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
