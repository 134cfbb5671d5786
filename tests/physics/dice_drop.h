#pragma once
// Six unit dice dropped into the table from seeded poses: shared by the physics tests and benchmarks.

#include "engine/physics/physics_world.h"
#include "engine/physics/table.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace tambrel_test {

// A small generator of our own, so the poses are the same with every standard library.
struct SplitMix {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float uniform(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(next() >> 40) / 16777216.0f;
    }
};

inline std::vector<engine::BodyId> dropSixDice(engine::PhysicsWorld& world, std::uint64_t seed) {
    engine::addTable(world);
    SplitMix rng{seed};
    std::vector<engine::BodyId> dice;
    for (int i = 0; i < 6; ++i) {
        engine::BodyDesc d;
        d.position = {25.65f + 3.0f * static_cast<float>(i), 3.29f, 11.339f};
        d.rotation = engine::Quat::euler(rng.uniform(0, 360), rng.uniform(0, 360), rng.uniform(0, 360));
        engine::BodyId id = world.createBody(d);
        world.setAngularVelocity(id, {rng.uniform(-10, 10), rng.uniform(-10, 10), rng.uniform(-10, 10)});
        world.setLinearVelocity(id, {rng.uniform(-3, 3), rng.uniform(-2, 0), rng.uniform(-3, 3)});
        dice.push_back(id);
    }
    return dice;
}

inline bool allResting(const engine::PhysicsWorld& world, const std::vector<engine::BodyId>& dice) {
    for (auto id : dice) {
        if (world.linearVelocity(id).sqrMagnitude() >= 0.001f ||
            world.angularVelocity(id).sqrMagnitude() >= 0.001f)
            return false;
    }
    return true;
}

// Steps until every die rests; returns the number of steps, or -1 when they still move after maxSteps.
inline int settle(engine::PhysicsWorld& world, const std::vector<engine::BodyId>& dice, int maxSteps = 3000) {
    for (int s = 1; s <= maxSteps; ++s) {
        world.step(1.0f / 50.0f);
        if (allResting(world, dice))
            return s;
    }
    return -1;
}

// FNV-1a over the bits of every position and orientation.
inline std::uint64_t poseHash(const engine::PhysicsWorld& world, const std::vector<engine::BodyId>& dice) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    for (auto id : dice) {
        engine::Vec3 p = world.position(id);
        engine::Quat q = world.rotation(id);
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            mix(f);
    }
    return h;
}

} // namespace tambrel_test
