/*
 * Checks a physics world that reports what a test told it instead of simulating: velocities and
 * poses hold through steps, rays meet exact boxes unless an answer is scripted, and queued
 * contacts wait for a step. The last test calls the ray and box routine directly, without a world.
 */
#include "engine/physics/scripted_world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ScriptedWorld, VelocitiesAndPosesStayExactlyAsSet) {
    ScriptedWorld w;
    BodyId b = w.createBody({.position = {1, 2, 3}});
    w.setLinearVelocity(b, {0.03f, 0, 0});
    w.setAngularVelocity(b, {0, 0.0447f, 0});
    // Moving at 0.03 for ten steps of 0.02 would shift x by 0.006, so the exact comparison below
    // fails if step() integrates.
    for (int i = 0; i < 10; ++i)
        w.step(0.02f);
    EXPECT_EQ(w.position(b), (Vec3{1, 2, 3}));
    EXPECT_EQ(w.linearVelocity(b), (Vec3{0.03f, 0, 0}));
    EXPECT_EQ(w.angularVelocity(b), (Vec3{0, 0.0447f, 0}));
    EXPECT_EQ(w.stepCount(), 10);

    w.setKinematic(b, true);
    EXPECT_EQ(w.linearVelocity(b), Vec3{}) << "like the real world, becoming kinematic stops it";
    w.setUseGravity(b, false);
    EXPECT_TRUE(w.isKinematic(b));
    EXPECT_FALSE(w.usesGravity(b));
}

TEST(ScriptedWorld, RaysHitTheExactBoxOrWhatWasScripted) {
    ScriptedWorld w;
    BodyId die = w.createBody({.position = {0, 0, 0}, .rotation = Quat::angleAxis(90, {1, 0, 0})});
    BodyId other = w.createBody({.position = {0, 2, 0}});

    auto hit = w.rayCastBody(die, {0, 3, 0}, {0, -3, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, die);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-5f);
    Vec3 local = w.rotation(die).inverse() * hit->point;
    EXPECT_NEAR(local.z, -0.5f, 1e-5f) << "rotated 90° about x, its -z face looks up";
    // The other box spans y 1.5 to 2.5, so a ray through the whole world meets it first;
    // rayCastBody considers the die alone.
    EXPECT_EQ(w.rayCast({0, 3, 0}, {0, -3, 0})->body, other);

    // A die leaning between two faces, as a test wants it.
    w.scriptRay(die, Vec3{0.3535f, 0.3535f, 0});
    hit = w.rayCastBody(die, {0, 3, 0}, {0, -3, 0});
    ASSERT_TRUE(hit);
    // The point was scripted in the die's own frame but comes back in world space; with the die at
    // the origin, undoing the rotation recovers it.
    local = w.rotation(die).inverse() * hit->point;
    EXPECT_NEAR(local.x, 0.3535f, 1e-5f);
    EXPECT_NEAR(local.y, 0.3535f, 1e-5f);

    // An empty optional scripts a miss; only clearing the script brings the geometric hit back.
    w.scriptRay(die, std::nullopt);
    EXPECT_FALSE(w.rayCastBody(die, {0, 3, 0}, {0, -3, 0}));
    w.clearScriptedRay(die);
    EXPECT_TRUE(w.rayCastBody(die, {0, 3, 0}, {0, -3, 0}));
}

TEST(ScriptedWorld, QueuedContactsArriveWithTheNextStepOnly) {
    ScriptedWorld w;
    BodyId a = w.createBody({}), b = w.createBody({});
    w.queueContact({.a = a, .b = b, .impulse = 2.5f});
    EXPECT_TRUE(w.contacts().empty());
    w.step(0.02f);
    ASSERT_EQ(w.contacts().size(), 1u);
    EXPECT_FLOAT_EQ(w.contacts()[0].impulse, 2.5f);
    w.step(0.02f);
    EXPECT_TRUE(w.contacts().empty());
}

TEST(RayBox, MissesAndGrazes) {
    struct Case {
        Vec3 from, to;
        bool hits;
    } cases[] = {
        {{0, 3, 0}, {0, -3, 0}, true},
        {{0.49f, 3, 0.49f}, {0.49f, -3, 0.49f}, true},
        {{0.51f, 3, 0}, {0.51f, -3, 0}, false},
        {{0, 3, 0}, {0, 0.6f, 0}, false},
        {{-3, 0, 0}, {3, 0, 0}, true},
        {{0, 0, 0}, {0, 3, 0}, true}, // starting inside counts as a hit at the origin
    };
    for (const auto& c : cases) {
        // The box reaches 0.5 from the origin, so x = 0.49 hits and 0.51 misses; a segment ending
        // at y = 0.6 stops short.
        EXPECT_EQ(rayBox({}, {}, {0.5f, 0.5f, 0.5f}, c.from, c.to).has_value(), c.hits)
            << c.from.x << "," << c.from.y << "," << c.from.z;
    }
}

} // namespace
