// The sim's speed beside the bare physics: each iteration plays one whole game of four computer players to
// 10000 at the default pace with real physics, then drops six dice into a bare Bullet world and steps them
// to rest, again and again, until as many seconds are simulated. Both figures are simulated seconds per CPU
// second, measured in alternation in the same run so that a machine whose speed drifts moves both alike.
// Goal: the sim at least 80 % of the bare loop's rate (sim_over_bare >= 0.8).
//
//   build/release/bench/sim/sim_bench

#include "tests/physics/dice_drop.h"
#include "tools/sim/sim.h"

#include <benchmark/benchmark.h>
#include <ctime>

namespace {

double cpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_SimOverBare(benchmark::State& state) {
    sim::Nastavenia n;
    n.mena = {"A", "B", "C", "D"};
    n.hranica = 10000;
    sim::Simulacia s(n);
    // One world for the run, as a scene has; every drop puts a fresh set of six dice into it.
    auto world = engine::makeBulletWorld();
    engine::addTable(*world);
    tambrel_test::SplitMix rng{1};
    double simHerne = 0, simCpu = 0, holeHerne = 0, holeCpu = 0;
    for (auto _ : state) {
        const double c0 = cpu();
        engine::Result<sim::Hra> hra = s.hraj();
        const double c1 = cpu();
        if (!hra) {
            state.SkipWithError(hra.error().c_str());
            return;
        }
        simHerne += hra->gameSeconds;
        simCpu += c1 - c0;

        double herne = 0;
        const double c2 = cpu();
        while (herne < hra->gameSeconds) {
            std::vector<engine::BodyId> dice;
            for (int i = 0; i < 6; ++i) {
                engine::BodyDesc d;
                d.position = {25.65f + 3.0f * static_cast<float>(i), 3.29f, 11.339f};
                d.rotation =
                    engine::Quat::euler(rng.uniform(0, 360), rng.uniform(0, 360), rng.uniform(0, 360));
                engine::BodyId id = world->createBody(d);
                world->setAngularVelocity(id,
                                          {rng.uniform(-10, 10), rng.uniform(-10, 10), rng.uniform(-10, 10)});
                dice.push_back(id);
            }
            int steps = tambrel_test::settle(*world, dice);
            herne += (steps < 0 ? 3000 : steps) / 50.0;
            for (engine::BodyId id : dice) {
                world->destroyBody(id);
            }
        }
        holeHerne += herne;
        holeCpu += cpu() - c2;
    }
    const double simRate = simHerne / simCpu;
    const double holeRate = holeHerne / holeCpu;
    state.counters["sim_game_s_per_cpu_s"] = simRate;
    state.counters["bare_game_s_per_cpu_s"] = holeRate;
    state.counters["sim_over_bare"] = simRate / holeRate;
}
BENCHMARK(BM_SimOverBare)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
