// The physics components in a headless App: bodies follow the scene, contacts reach the components, presses
// pick objects through the table's walls and roof, and a scripted world stands in for Bullet.

#include "engine/app/runner.h"
#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/scripted_world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts all collisions but keeps the impulse and the other object of the first one, so later
// bounces don't overwrite the impact a test looks at.
struct Probe : Component {
    int collisions = 0, presses = 0;
    float impulse = 0;
    GameObject* other = nullptr;
    void onCollision(const Collision& c) override {
        if (collisions++ == 0) {
            impulse = c.impulse;
            other = c.other;
        }
    }
    void onPointerDown() override { ++presses; }
};

// Plain pointers into the scene that the runner's app owns; they last as long as that scene.
struct Table {
    GameObject* table;
    GameObject* die;
    Probe* probe;
};

// Hands the scene to the app once it is complete. Moving the unique_ptr leaves the objects where
// they are, so the pointers taken before stay good. The camera stands 14 up and looks down at 51
// degrees, which meets the floor about 12.5 units ahead, near the die at z 11.
Table buildTable(Runner& runner, Vec3 diePosition) {
    auto scene = std::make_unique<Scene>("test");
    GameObject* cam = scene->createObject("Kamera");
    cam->transform().setPosition({33.5f, 14, -2});
    cam->transform().setRotation(Quat::euler(51, 0, 0));
    cam->addComponent<Camera>()->fieldOfView = 45;
    GameObject* table = scene->createObject("stol");
    table->addComponent<PlayArea>();
    GameObject* die = scene->createObject("kocka1");
    die->transform().setPosition(diePosition);
    die->addComponent<BoxCollider>();
    die->addComponent<RigidBody>();
    Probe* probe = die->addComponent<Probe>();
    runner.app().setScene(std::move(scene));
    return {table, die, probe};
}

TEST(PhysicsScene, ADroppedDieFallsOntoTheTableAndHearsTheImpact) {
    Runner runner;
    Table t = buildTable(runner, {30, 2, 11});
    ASSERT_NE(PhysicsSystem::current(), nullptr) << "the components brought the physics system along";
    runner.frames(150);
    EXPECT_NEAR(t.die->transform().position().y, -1.0f, 0.05f) << "resting on the felt";
    EXPECT_GE(t.probe->collisions, 1);
    EXPECT_EQ(t.probe->other, t.table);
    EXPECT_GT(t.probe->impulse, 1.0f);
    auto* body = t.die->getComponent<RigidBody>();
    // Squared, like the limit in allResting: 0.001 stands for a speed of about 0.03.
    EXPECT_LT(body->velocity().sqrMagnitude(), 0.001f);
}

TEST(PhysicsScene, GravityOffAndKinematicThroughTheComponent) {
    Runner runner;
    Table t = buildTable(runner, {30, 3.29f, 11});
    auto* body = t.die->getComponent<RigidBody>();
    body->setUseGravity(false);
    body->setIsKinematic(true);
    runner.frames(30);
    EXPECT_FLOAT_EQ(t.die->transform().position().y, 3.29f);

    // The game moves a waiting die by its transform (a glide); the body goes along.
    t.die->transform().setPosition({32, 3.29f, 11});
    // Frames must pass before the ray, so that the physics can take the new position over from the
    // transform.
    runner.frames(2);
    auto hit = t.die->getComponent<BoxCollider>()->raycast({{32, 6, 11}, {0, -1, 0}}, 5);
    ASSERT_TRUE(hit);
    // The die's top is half a unit over its centre: 3.29 + 0.5 = 3.79, and from 6 that is 2.21
    // down, within the reach of 5.
    EXPECT_NEAR(hit->point.y, 3.79f, 1e-3f);
    EXPECT_NEAR(hit->distance, 2.21f, 1e-3f);

    // Released: it drops from where it is.
    body->setIsKinematic(false);
    body->setUseGravity(true);
    runner.frames(10);
    EXPECT_LT(t.die->transform().position().y, 3.2f);
    EXPECT_NEAR(t.die->transform().position().x, 32.0f, 1e-3f);
}

TEST(PhysicsScene, APressOnTheDieReachesItThroughTheWallsAndRoof) {
    Runner runner;
    // Starts at the resting height, so the die is still there to be pressed after two frames.
    Table t = buildTable(runner, {30, -1.0f, 11});
    runner.frames(2);
    Camera* cam = Camera::main(*runner.app().scene());
    // Projects the die's centre to the screen, so that the press makes a ray back through it.
    Vec3 p = cam->worldToScreenPoint(t.die->transform().position(), runner.app().screenSize());
    runner.tapAt({p.x, p.y});
    EXPECT_EQ(t.probe->presses, 1);
    runner.tapAt({p.x + 200, p.y});
    EXPECT_EQ(t.probe->presses, 1) << "a press beside it hits the felt, not the die";
}

TEST(PhysicsScene, AScriptedWorldGivesExactVelocitiesAndContacts) {
    Runner runner;
    auto scripted = std::make_unique<ScriptedWorld>();
    ScriptedWorld* w = scripted.get();
    // Must come before the scene is built, so that the components find this world instead of
    // bringing their own. The system takes ownership, and w stays usable while it keeps the world.
    PhysicsSystem::install(runner.app(), std::move(scripted));
    Table t = buildTable(runner, {30, 1, 11});
    auto* body = t.die->getComponent<RigidBody>();
    BodyId id = PhysicsSystem::current()->bodyOf(*t.die);
    ASSERT_TRUE(id);
    w->setLinearVelocity(id, {0.03f, 0, 0});
    w->setAngularVelocity(id, {0, 0.0447f, 0});
    // Gravity or damping would show up over these frames as changed numbers; the exact comparisons
    // below hold because this world leaves velocities alone.
    runner.frames(5);
    EXPECT_EQ(body->velocity(), (Vec3{0.03f, 0, 0}));
    EXPECT_EQ(body->angularVelocity(), (Vec3{0, 0.0447f, 0}));
    EXPECT_FLOAT_EQ(t.die->transform().position().y, 1.0f) << "nothing moves by itself";

    // Against a body the scene does not know (the table's): only the die hears it, with no other object.
    w->queueContact({.a = id, .b = BodyId{9999}, .impulse = 3.0f});
    runner.frames(1);
    EXPECT_EQ(t.probe->collisions, 1);
    EXPECT_FLOAT_EQ(t.probe->impulse, 3.0f);
    // The other object can be null, so an onCollision handler has to check it before use.
    EXPECT_EQ(t.probe->other, nullptr);
}

TEST(PhysicsScene, ComponentsWithoutAnAppKeepTheirOwnState) {
    // A bare object in no scene and no app, so there is no world to answer and the components rely
    // on what they hold themselves.
    GameObject die("kocka1");
    die.transform().setPosition({0, 0, 0});
    auto* body = die.addComponent<RigidBody>();
    auto* collider = die.addComponent<BoxCollider>();
    body->setVelocity({0, 0.02f, 0});
    body->setUseGravity(false);
    EXPECT_EQ(body->velocity(), (Vec3{0, 0.02f, 0}));
    EXPECT_FALSE(body->useGravity());
    body->setIsKinematic(true);
    EXPECT_EQ(body->velocity(), Vec3{}) << "becoming kinematic stops it, as in a world";
    // Answered from the object's own transform: a unit box at the origin has its top at 0.5.
    auto hit = collider->raycast({{0, 3, 0}, {0, -1, 0}}, 5);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-5f);
}

} // namespace
