/*
 * Checks the world from makeBulletWorld through the PhysicsWorld interface: ray queries, gravity,
 * switching between kinematic and dynamic, contact events and full dice drops. Each test makes its
 * own world, adds bodies, steps it where motion matters and reads poses, velocities or contacts
 * back by body id. Bodies made without a size are unit boxes, so a die lying flat on the floor at
 * y -1.5 has its centre at -1.
 */
#include "engine/physics/physics_world.h"
#include "engine/physics/table.h"
#include "tests/physics/dice_drop.h"

#include <gtest/gtest.h>

using namespace engine;
using tambrel_test::dropSixDice;
using tambrel_test::poseHash;
using tambrel_test::settle;

namespace {

// The same length as the step in settle, so counts from run and settle both mean fifty steps to
// the second.
constexpr float kStep = 1.0f / 50.0f;

void run(PhysicsWorld& w, int steps) {
    for (int i = 0; i < steps; ++i)
        w.step(kStep);
}

TEST(BulletWorld, RayAgainstOneBodyIgnoresTheBodiesInFront) {
    auto w = makeBulletWorld();
    BodyId lower = w->createBody({.position = {0, 0, 0}, .kinematic = true});
    // The upper box spans y 1 to 2 and the lower one -0.5 to 0.5, so a ray from above enters the
    // upper box first.
    BodyId upper = w->createBody({.position = {0, 1.5f, 0}, .kinematic = true});

    auto hit = w->rayCastBody(lower, {0, 5, 0}, {0, -5, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, lower);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);

    auto any = w->rayCast({0, 5, 0}, {0, -5, 0});
    ASSERT_TRUE(any);
    EXPECT_EQ(any->body, upper);
    EXPECT_NEAR(any->point.y, 2.0f, 1e-3f);

    EXPECT_FALSE(w->rayCastBody(lower, {3, 5, 0}, {3, -5, 0})) << "a ray beside the body misses it";
    EXPECT_FALSE(w->rayCastBody(lower, {0, 5, 0}, {0, 1, 0})) << "a ray that ends short of it misses it";
    EXPECT_FALSE(w->rayCastBody(BodyId{999}, {0, 5, 0}, {0, -5, 0}));
}

TEST(BulletWorld, RayHitInTheBodysFrameFollowsItsRotation) {
    auto w = makeBulletWorld();
    // Rotated so that its own -x points up: the hit from above lies on its local -x face.
    Quat q = Quat::angleAxis(-90, {0, 0, 1});
    BodyId die = w->createBody({.position = {2, 1, 3}, .rotation = q, .kinematic = true});
    // The ray starts 3.46 above the centre and ends 1.73 below it. A unit box reaches at most 0.87
    // from its centre, so the ray crosses it fully at whatever rotation.
    auto hit = w->rayCastBody(die, {2, 1 + 2 * 1.732f, 3}, {2, 1 - 1.732f, 3});
    ASSERT_TRUE(hit);
    // Turns the offset from the centre back by the body's rotation: (0, 0.5, 0) in the world
    // becomes (-0.5, 0, 0) in the body.
    Vec3 local = w->rotation(die).inverse() * (hit->point - w->position(die));
    EXPECT_NEAR(local.x, -0.5f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    EXPECT_NEAR(local.z, 0.0f, 1e-3f);
}

TEST(BulletWorld, GravityOffHoldsABodyStillUntilSwitchedOn) {
    auto w = makeBulletWorld();
    BodyId b = w->createBody({.position = {0, 10, 0}, .useGravity = false});
    run(*w, 100);
    EXPECT_FLOAT_EQ(w->position(b).y, 10.0f);
    EXPECT_EQ(w->linearVelocity(b), Vec3{});
    EXPECT_FALSE(w->usesGravity(b));

    w->setUseGravity(b, true);
    run(*w, 25);
    EXPECT_NEAR(w->position(b).y, 8.75f, 0.1f) << "half a second of free fall drops it about 1.25 units";
    // Half a second of gravity gives about -4.9, so the bound leaves some room.
    EXPECT_LT(w->linearVelocity(b).y, -4.0f);
}

TEST(BulletWorld, KinematicToDynamicAndBack) {
    auto w = makeBulletWorld();
    addTable(*w);
    BodyId die = w->createBody({.position = {30, 3, 11}, .kinematic = true});
    run(*w, 50);
    EXPECT_FLOAT_EQ(w->position(die).y, 3.0f) << "kinematic: gravity does not move it";

    // A kinematic body is moved by setPose and reports no velocity of its own.
    w->setPose(die, {31, 3, 11}, Quat::angleAxis(30, {0, 1, 0}));
    run(*w, 1);
    EXPECT_FLOAT_EQ(w->position(die).x, 31.0f);
    // A turn of 30 degrees within one step would be 1500 degrees a second if velocity were taken
    // from the change of pose.
    EXPECT_EQ(w->angularVelocity(die), Vec3{});

    w->setKinematic(die, false);
    EXPECT_FALSE(w->isKinematic(die));
    EXPECT_FLOAT_EQ(w->position(die).y, 3.0f) << "released from where it is";
    run(*w, 10);
    EXPECT_LT(w->position(die).y, 2.9f) << "dynamic: it falls";
    EXPECT_LT(w->linearVelocity(die).y, -1.0f);

    w->setKinematic(die, true);
    Vec3 held = w->position(die);
    EXPECT_EQ(w->linearVelocity(die), Vec3{});
    run(*w, 20);
    EXPECT_EQ(w->position(die), held) << "kinematic again: it stops where it was";

    w->setKinematic(die, false);
    // settle gives 1 if the die rests after the first step and -1 if it is still moving at the
    // limit, so more than 1 proves that it fell first and then came to rest.
    EXPECT_GT(settle(*w, {die}), 1) << "falls and settles again once dynamic";
    EXPECT_NEAR(w->position(die).y, -1.0f, 0.05f) << "resting on the floor";
}

TEST(BulletWorld, ContactEventFiresOnceOnImpactWithItsImpulse) {
    auto w = makeBulletWorld();
    auto table = addTable(*w);
    BodyId die = w->createBody({.position = {30, 2, 11}, .restitution = 0.0f});
    int impacts = 0;
    float firstImpulse = 0;
    int firstStep = -1;
    for (int s = 0; s < 200; ++s) {
        w->step(kStep);
        for (const auto& e : w->contacts()) {
            // Accepts the two bodies in either order; table[0] is the floor the die lands on.
            ASSERT_TRUE((e.a == die && e.b == table[0]) || (e.b == die && e.a == table[0]));
            if (impacts++ == 0) {
                firstImpulse = e.impulse;
                firstStep = s;
            }
        }
    }
    EXPECT_GE(firstStep, 15) << "a 3-unit drop takes about 0.75 s";
    EXPECT_LE(firstStep, 45);
    EXPECT_GT(firstImpulse, 1.0f) << "about mass × impact speed (7.7 m/s)";
    EXPECT_LE(impacts, 3) << "a resting body does not keep reporting new contacts";
}

TEST(BulletWorld, HarderImpactsGiveLargerImpulses) {
    float impulse[2] = {};
    float heights[2] = {0.5f, 5.0f};
    for (int i = 0; i < 2; ++i) {
        auto w = makeBulletWorld();
        addTable(*w);
        // Heights count from the resting centre at -1. Impact speed grows with the square root of
        // the drop, so ten times the height gives about 3.2 times the impulse, well over the 2
        // asked for.
        w->createBody({.position = {30, -1.0f + heights[i], 11}, .restitution = 0.0f});
        // Stops after the first step that reports an impulse, so later bounces don't add to it.
        for (int s = 0; s < 100 && impulse[i] == 0; ++s) {
            w->step(kStep);
            for (const auto& e : w->contacts())
                impulse[i] += e.impulse;
        }
    }
    EXPECT_GT(impulse[1], 2 * impulse[0]);
}

TEST(BulletWorld, SixDroppedDiceSettleOnTheTableDeterministically) {
    std::uint64_t hashes[2];
    // Both rounds start from a fresh world and the same seed. The hash takes in the exact bits of
    // each pose, so the slightest difference shows.
    for (auto& h : hashes) {
        auto w = makeBulletWorld();
        auto dice = dropSixDice(*w, 2026);
        int steps = settle(*w, dice);
        ASSERT_GT(steps, 0) << "the dice come to rest";
        EXPECT_LT(steps, 1000);
        for (auto id : dice) {
            Vec3 p = w->position(id);
            EXPECT_GT(p.y, -1.6f);
            EXPECT_LT(p.y, 1.5f);
        }
        h = poseHash(*w, dice);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    // Pinned: a change here means the simulation changed (Bullet, the step, the table or the dice's
    // parameters).
    EXPECT_EQ(hashes[0], 0x20d258d37cb6f627u) << std::hex << hashes[0];
}

TEST(BulletWorld, HardThrowsStayInsideTheWallsAndUnderTheRoof) {
    TableDesc t;
    auto w = makeBulletWorld();
    auto dice = dropSixDice(*w, 7);
    tambrel_test::SplitMix rng{99};
    // Replaces the gentle velocity from the drop. At 60 units a second a die covers 1.2 units per
    // step, more than its own edge, so it could pass a thin wall between two steps.
    for (auto id : dice)
        w->setLinearVelocity(id, {rng.uniform(-60, 60), rng.uniform(0, 40), rng.uniform(-60, 60)});
    for (int s = 0; s < 500; ++s) {
        w->step(kStep);
        for (auto id : dice) {
            Vec3 p = w->position(id);
            ASSERT_TRUE(p.x > t.minX && p.x < t.maxX && p.z > t.minZ && p.z < t.maxZ && p.y > t.floorY &&
                        p.y < t.roofY)
                << "die " << id.value << " left the table at step " << s << ": " << p.x << ", " << p.y << ", "
                << p.z;
        }
    }
}

TEST(BulletWorld, DestroyedBodiesAreGoneAndOthersStay) {
    auto w = makeBulletWorld();
    BodyId a = w->createBody({});
    BodyId b = w->createBody({.position = {5, 0, 0}});
    w->destroyBody(a);
    // A second destroy of the same id must leave the other bodies alone.
    w->destroyBody(a);
    EXPECT_FALSE(w->contains(a));
    EXPECT_TRUE(w->contains(b));
    // Goes straight through the place a had; b lies at x 5, out of its way.
    EXPECT_FALSE(w->rayCast({0, 5, 0}, {0, -5, 0}));
    run(*w, 2);
    BodyId c = w->createBody({});
    EXPECT_NE(c, a) << "handles are not reused";
}

} // namespace
