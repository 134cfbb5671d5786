// Six dice dropped onto the walled table and stepped until they rest (v² and ω² below 0.001), headless. The
// figure is simulated seconds per CPU second (goal: at least 1000): the Bullet world alone, and a headless
// App frame by frame with the demo table scene (physics system, transforms, components and the GUI pass).
//
//   build/release/bench/physics/physics_bench

#include "engine/app/runner.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/table.h"
#include "tests/physics/dice_drop.h"

#include <benchmark/benchmark.h>

namespace {

// One world for the run, as a scene has; every iteration drops a fresh set of six dice into it.
void BM_SixDiceSettleInTheWorld(benchmark::State& state) {
    auto world = engine::makeBulletWorld();
    engine::addTable(*world);
    tambrel_test::SplitMix rng{1};
    double simulated = 0;
    for (auto _ : state) {
        std::vector<engine::BodyId> dice;
        for (int i = 0; i < 6; ++i) {
            engine::BodyDesc d;
            d.position = {25.65f + 3.0f * static_cast<float>(i), 3.29f, 11.339f};
            d.rotation = engine::Quat::euler(rng.uniform(0, 360), rng.uniform(0, 360), rng.uniform(0, 360));
            engine::BodyId id = world->createBody(d);
            world->setAngularVelocity(id, {rng.uniform(-10, 10), rng.uniform(-10, 10), rng.uniform(-10, 10)});
            dice.push_back(id);
        }
        int steps = tambrel_test::settle(*world, dice);
        if (steps < 0)
            state.SkipWithError("the dice did not come to rest");
        simulated += steps / 50.0;
        for (auto id : dice)
            world->destroyBody(id);
    }
    state.counters["simulated_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SixDiceSettleInTheWorld)->Unit(benchmark::kMillisecond);

// The demo table scene in a headless App, frame by frame; every iteration lifts the six dice back to their
// start positions and lets them drop again.
void BM_SixDiceSettleInAHeadlessScene(benchmark::State& state) {
    engine::ensurePhysics();
    engine::Runner runner(1.0f / 50);
    if (!runner.loadScene("demoStol")) {
        state.SkipWithError("demoStol does not load");
        return;
    }
    std::vector<engine::GameObject*> dice;
    for (int i = 1; i <= 6; ++i)
        dice.push_back(runner.find("kocka" + std::to_string(i)));
    tambrel_test::SplitMix rng{2};
    double simulated = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < dice.size(); ++i) {
            dice[i]->transform().setPosition({25.65f + 3.0f * static_cast<float>(i), 3.29f, 11.339f});
            dice[i]->transform().setRotation(
                engine::Quat::euler(rng.uniform(0, 360), rng.uniform(0, 360), 0));
            auto* body = dice[i]->getComponent<engine::RigidBody>();
            body->setVelocity({});
            body->setAngularVelocity({rng.uniform(-10, 10), rng.uniform(-10, 10), rng.uniform(-10, 10)});
        }
        int frames = 0;
        bool resting = false;
        while (!resting && frames < 3000) {
            runner.frames(1);
            ++frames;
            resting = frames > 5;
            for (auto* d : dice) {
                auto* b = d->getComponent<engine::RigidBody>();
                resting = resting && b->velocity().sqrMagnitude() < 0.001f &&
                          b->angularVelocity().sqrMagnitude() < 0.001f;
            }
        }
        simulated += frames / 50.0;
    }
    state.counters["simulated_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SixDiceSettleInAHeadlessScene)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
