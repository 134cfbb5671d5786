// The physical die: reading the upper face, what counts as rolling, settling and handing the throw on, the
// spin of a waiting die, taps and their refusals, the rolling sound and the escape safety net. The scene
// tests run the real table scene headless with the scripted physics world, so faces and timing are exact.

#include "dice/die.h"
#include "dice/dieces.h"
#include "dice/tuning.h"
#include "engine/app/runner.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/scripted_world.h"
#include "engine/ui/widgets.h"
#include "menus/nastavenia.h"
#include "table/text_skript.h"
#include "tests/support/dice_control.h"
#include "tests/support/die_access.h"
#include "tests/support/text_skript_pristup.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using tambrel_test::DiceControl;
using tambrel_test::faceUp;
using tambrel_test::kUnread;

// A die alone on an object with a unit collider; with no App the collider answers rays from its transform.
struct LoneDie {
    engine::GameObject object{"kocka3"};
    engine::BoxCollider* collider = object.addComponent<engine::BoxCollider>();
    engine::RigidBody* body = object.addComponent<engine::RigidBody>();
    Die* die = object.addComponent<Die>();

    int readWith(engine::Quat rotation) {
        object.transform().setPosition({30, 2, 10});
        object.transform().setRotation(rotation);
        EXPECT_TRUE(DiePristup::localHit(*die));
        DiePristup::GetValue(*die);
        return die->value;
    }
};

TEST(DieFaceTest, EachFaceUpReadsItsIndexWhateverTheHeading) {
    LoneDie d;
    for (int face = 0; face < 6; ++face) {
        for (float heading : {0.0f, 37.0f, 200.0f}) {
            engine::Quat q = engine::Quat::angleAxis(heading, {0, 1, 0}) * faceUp(face);
            EXPECT_EQ(d.readWith(q), face) << "face " << face << " heading " << heading;
        }
    }
    // Face 3 up means the die's own -x points up.
    d.readWith(faceUp(2));
    engine::Vec3 n = DiePristup::localHitNormalized(*d.die);
    EXPECT_NEAR(n.x, -1, 1e-4);
    EXPECT_NEAR(n.y, 0, 1e-4);
}

TEST(DieFaceTest, DirectionsNearNoFaceReadNothing) {
    LoneDie d;
    struct Case {
        engine::Vec3 up;
        int value;
    };
    const Case cases[] = {
        {{0.7071f, 0.7071f, 0}, -1},    // on an edge: both faces at the margin
        {{0.577f, 0.577f, 0.577f}, -1}, // on a corner
        {{0.3f, 0.9f, 0.3f}, 4},        // tilted but near face 5
        {{0, 0, -0.95f}, 5},            // face 6
        {{0.49f, 0, 0.87f}, 0},         // within the margin of face 1 only
        {{0, 0, 0}, -1},                // a hit at the very centre
    };
    for (const Case& c : cases) {
        DiePristup::localHitNormalized(*d.die) = c.up;
        DiePristup::GetValue(*d.die);
        EXPECT_EQ(d.die->value, c.value) << c.up.x << " " << c.up.y << " " << c.up.z;
    }
    // A settled die reads nothing more.
    d.die->ustalenaHodnotaKocky = 2;
    DiePristup::localHitNormalized(*d.die) = {0, 1, 0};
    DiePristup::GetValue(*d.die);
    EXPECT_EQ(d.die->value, -1);
    d.die->ustalenaHodnotaKocky = -1;
    EXPECT_EQ(d.readWith(engine::Quat::angleAxis(45, {0, 0, 1})), -1) << "resting on an edge";
}

TEST(DieFaceTest, FaceDirectionsAndTheMargin) {
    for (int side = 1; side <= 6; ++side) {
        engine::Vec3 a = DiePristup::HitVector(side);
        engine::Vec3 b = DiePristup::HitVector(7 - side);
        EXPECT_FLOAT_EQ(a.sqrMagnitude(), 1);
        EXPECT_EQ(a + b, (engine::Vec3{0, 0, 0})) << "opposite faces add up to seven";
    }
    EXPECT_EQ(DiePristup::HitVector(0), (engine::Vec3{}));
    EXPECT_EQ(DiePristup::HitVector(7), (engine::Vec3{}));
    Die die;
    EXPECT_TRUE(DiePristup::valid(die, 0.49f, 0));
    EXPECT_FALSE(DiePristup::valid(die, 0.5f, 0));
    EXPECT_FALSE(DiePristup::valid(die, -0.5f, 0));
    EXPECT_TRUE(DiePristup::valid(die, 0.51f, 1));
}

TEST(DieFaceTest, ARayOnlyMissesADieWithoutACollider) {
    engine::GameObject o("kocka1");
    Die* die = o.addComponent<Die>();
    DiePristup::localHitNormalized(*die) = {1, 0, 0};
    EXPECT_FALSE(DiePristup::localHit(*die));
    EXPECT_EQ(DiePristup::localHitNormalized(*die), (engine::Vec3{1, 0, 0}));
}

TEST(DieTest, RollingIsEitherVelocityAtTheThreshold) {
    struct Case {
        float v2, w2;
        bool rolling;
    };
    const Case cases[] = {
        {0.0009f, 0.002f, true}, {0.0009f, 0.0009f, false}, {0.0011f, 0, true}, {0, 0.0011f, true},
        {0, 0, false},
    };
    LoneDie d;
    for (const Case& c : cases) {
        d.body->setVelocity({std::sqrt(c.v2), 0, 0});
        d.body->setAngularVelocity({0, 0, std::sqrt(c.w2)});
        EXPECT_EQ(d.die->rolling(), c.rolling) << c.v2 << " " << c.w2;
    }
}

TEST(DieTest, IndexComesFromTheDigitOfTheName) {
    for (int i = 0; i < 6; ++i) {
        engine::GameObject o("kocka" + std::to_string(i + 1));
        EXPECT_EQ(DiePristup::oznacenaKocka(*o.addComponent<Die>()), i);
    }
    for (const char* name : {"kocka", "kocka0", "kocka7", "kockaX"}) {
        engine::GameObject o(name);
        EXPECT_EQ(DiePristup::oznacenaKocka(*o.addComponent<Die>()), -1) << name;
    }
}

// The real table scene with two persons and the scripted world.
class TableDice : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ =
            std::filesystem::temp_directory_path() /
            ("tambrel-die-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dataDir_);
        nastavenia::priecinokDat() = dataDir_;
        nastavenia::varStavHry() = std::make_unique<stavHry>();
        nastavenia::varStavHry()->hraci.pridajHraca("Hráč 1", TextSkript::CLOVEK);
        nastavenia::varStavHry()->hraci.pridajHraca("Hráč 2", TextSkript::CLOVEK);
        nastavenia::varStavHry()->povolenyBankrot = false;
        engine::recordingAudioBackend().clear();
        Die::nastavNahodu(7);
        world_ = new engine::ScriptedWorld;
        engine::PhysicsSystem::install(runner_.app(), std::unique_ptr<engine::ScriptedWorld>(world_));
        ASSERT_TRUE(runner_.loadScene("hlScena")) << "the table scene loads";
        runner_.frames(1);
        app_ = dice_.controller();
        ASSERT_NE(app_, nullptr);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // "tlHod", then the lift.
    void throwAndLift() {
        ASSERT_TRUE(runner_.tap("tlHod"));
        dice_.waitForGlides(0.55f);
    }
    bool interactable(const char* name) {
        engine::GameObject* o = runner_.find(name);
        auto* b = o ? o->getComponent<engine::Button>() : nullptr;
        return b && b->interactable;
    }
    Hrac& current() {
        return nastavenia::varStavHry()->hraci.getHrac(nastavenia::varStavHry()->hraci.aktualHrac);
    }

    BehHry beh_; // every test is a run of its own
    std::filesystem::path dataDir_;
    engine::Runner runner_;
    DiceControl dice_{runner_};
    engine::ScriptedWorld* world_ = nullptr;
    TextSkript* app_ = nullptr;
};

TEST_F(TableDice, EveryDieFindsTheControllerAndTakesTheTuning) {
    for (int i = 0; i < 6; ++i) {
        // The die's table is this controller: the dice set it hands out is the controller's.
        const auto stol = DiePristup::stol(*app_->allK()->k[static_cast<std::size_t>(i)]);
        ASSERT_NE(stol, nullptr) << i;
        EXPECT_EQ(stol->kocky(), app_->allK()) << i;
        engine::RigidBody* b = dice_.body(i);
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->angularDrag, kockyLadenie::uhloveTlmenieKocky);
        auto* c = b->gameObject()->getComponent<engine::BoxCollider>();
        EXPECT_FLOAT_EQ(c->bounciness, kockyLadenie::odrazKocky);
        EXPECT_FLOAT_EQ(c->friction, kockyLadenie::trenieKocky);
    }
    auto* area = runner_.find("stol")->getComponent<engine::PlayArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_FLOAT_EQ(area->table.roofY, kockyLadenie::stolStrop);
    EXPECT_FLOAT_EQ(area->table.restitution, kockyLadenie::odrazStola);
}

TEST_F(TableDice, TheLastDieToSettleHandsTheThrowOnOnce) {
    throwAndLift();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(dice_.waiting(i)) << i;
    EXPECT_EQ(dice_.releaseAll(), 6);
    // Five settle in one frame, the sixth later: nothing is evaluated until it does.
    dice_.land({1, 1, 2, 2, 3, kUnread});
    EXPECT_EQ(dice_.faces(), (tambrel_test::Faces{1, 1, 2, 2, 3, -1}));
    EXPECT_FALSE(app_->allK()->vsetkyHodene());
    EXPECT_FALSE(interactable("tlDalsi"));
    EXPECT_EQ(current().getPocNulovychHodov(), 0);

    // The unread die is tapped: it is carried back up, drops from its start position and settles.
    dice_.die(5)->oznacKocku();
    dice_.waitForGlides(0.55f);
    engine::Vec3 p = dice_.die(5)->transform().position();
    engine::Vec3 start = app_->allK()->startPoloha[5];
    EXPECT_NEAR(p.x, start.x, 1e-3);
    EXPECT_NEAR(p.y, start.y, 1e-3);
    dice_.land({0, 0, 0, 0, 0, 5});
    EXPECT_EQ(dice_.faces(), (tambrel_test::Faces{1, 1, 2, 2, 3, 5}));
    // 2, 2, 3, 3, 4, 6 scores nothing: evaluated exactly once, and only the pass is left.
    EXPECT_EQ(current().getPocNulovychHodov(), 1);
    EXPECT_TRUE(interactable("tlDalsi"));
    EXPECT_FALSE(app_->allK()->jePovolenySelect);
    runner_.frames(5);
    EXPECT_EQ(current().getPocNulovychHodov(), 1);
}

TEST_F(TableDice, ADieKnockedAfterItSettledReadsAgainBeforeTheThrowIsScored) {
    throwAndLift();
    dice_.releaseAll();
    // Die 1 rests unread; die 5 settles on face 1.
    dice_.land({kUnread, 1, 1, 2, 0, 3});
    ASSERT_EQ(dice_.faces(), (tambrel_test::Faces{-1, 1, 1, 2, 0, 3}));

    // Knocked while the throw is still open, die 4 reads again.
    dice_.pose(3, dice_.restingPoint(3), faceUp(4));
    dice_.body(3)->setVelocity({0.4f, 0, 0});
    runner_.frames(1);
    EXPECT_EQ(dice_.die(3)->ustalenaHodnotaKocky, -1);
    dice_.body(3)->setVelocity({0, 0, 0});
    dice_.pose(3, dice_.restingPoint(3), faceUp(2));
    dice_.body(3)->setVelocity({0.4f, 0, 0});
    runner_.frames(1);
    dice_.body(3)->setVelocity({0, 0, 0});
    runner_.frames(1);
    EXPECT_EQ(dice_.die(3)->ustalenaHodnotaKocky, 2);

    // Die 1 settles in the very frame die 5 is knocked over to face 6: the throw waits for die 5 and is then
    // scored once with what lies on the felt (3, 2, 2, 3, 6, 4 scores nothing; with the old 1 it would not).
    dice_.pose(0, dice_.restingPoint(0), faceUp(2));
    dice_.body(0)->setVelocity({0, -0.5f, 0});
    runner_.frames(1);
    dice_.body(0)->setVelocity({0, 0, 0});
    dice_.pose(4, dice_.restingPoint(4), faceUp(5));
    dice_.body(4)->setVelocity({0.4f, 0, 0});
    runner_.frames(1);
    EXPECT_FALSE(interactable("tlDalsi")) << "not scored while a die moves";
    dice_.body(4)->setVelocity({0, 0, 0});
    runner_.frames(1);
    EXPECT_EQ(dice_.faces(), (tambrel_test::Faces{2, 1, 1, 2, 5, 3}));
    EXPECT_TRUE(interactable("tlDalsi"));
    EXPECT_EQ(current().getPocNulovychHodov(), 1);
}

TEST_F(TableDice, TapsOnTheDiceFollowTheTurn) {
    // Before any throw the dice lie and refuse taps.
    Die& first = *dice_.die(0);
    ASSERT_TRUE(runner_.tap("kocka1"));
    EXPECT_FALSE(first.isSelected);

    throwAndLift();
    // A waiting die stays up while the dice set refuses taps, and drops under a tap once it accepts them.
    app_->allK()->jePovolenySelect = false;
    ASSERT_TRUE(runner_.tap("kocka1"));
    EXPECT_TRUE(dice_.waiting(0));
    app_->allK()->jePovolenySelect = true;
    ASSERT_TRUE(runner_.tap("kocka1"));
    EXPECT_FALSE(dice_.waiting(0));
    // The finger sliding over a waiting die releases it too.
    ASSERT_TRUE(runner_.tapPoint("kocka2"));
    runner_.app().input().push(engine::InputEvent::pointerMove(*runner_.tapPoint("kocka2")));
    runner_.frames(2);
    EXPECT_FALSE(dice_.waiting(1));
    dice_.releaseAll();
    dice_.land({0, 4, 1, 1, 2, 5});
    ASSERT_TRUE(interactable("tlDalsi"));

    // Hovering over a lying die does nothing; a press selects it and a second press deselects it.
    runner_.app().input().push(engine::InputEvent::pointerMove(*runner_.tapPoint("kocka1")));
    runner_.frames(3);
    EXPECT_FALSE(first.isSelected);
    ASSERT_TRUE(runner_.tap("kocka1"));
    EXPECT_TRUE(first.isSelected);
    EXPECT_EQ(app_->allK()->bodyAktualHodu, 100);
    ASSERT_TRUE(runner_.tap("kocka1"));
    EXPECT_FALSE(first.isSelected);

    // Paused, or on a computer's turn, presses are ignored.
    engine::time().timeScale = 0;
    ASSERT_TRUE(runner_.tap("kocka1"));
    EXPECT_FALSE(first.isSelected);
    engine::time().timeScale = 1;
    TextSkriptPristup::PCaleboClovek(*app_) = TextSkript::POCITAC;
    ASSERT_TRUE(runner_.tap("kocka1"));
    EXPECT_FALSE(first.isSelected);
    // The computer player taps through oznacKocku directly.
    first.oznacKocku();
    EXPECT_TRUE(first.isSelected);
}

TEST_F(TableDice, PrintTellsWhereADieIsOnTheScreenHowBigAndItsState) {
    auto stav = [this](const char* meno) {
        auto text = runner_.describeObject(meno);
        return text && text->find("state=") != std::string::npos ? text->substr(text->find("state="))
                                                                 : std::string("?");
    };
    throwAndLift();
    EXPECT_EQ(stav("kocka1"), "state=waiting");
    dice_.releaseAll();
    dice_.body(0)->setVelocity({0, -0.5f, 0});
    runner_.frames(1);
    EXPECT_EQ(stav("kocka1"), "state=rolling");
    dice_.land({0, 4, 1, 1, 2, 5});
    EXPECT_EQ(stav("kocka1"), "state=settled face=1 up=1");
    EXPECT_EQ(stav("kocka6"), "state=settled face=6 up=6");
    // The face read and the face up now differ once the die is turned over.
    dice_.pose(5, dice_.die(5)->transform().position(), faceUp(2));
    EXPECT_EQ(stav("kocka6"), "state=settled face=6 up=3");
    ASSERT_TRUE(runner_.tap("kocka1"));
    EXPECT_EQ(stav("kocka1"), "state=selected face=1 up=1");
    ASSERT_TRUE(runner_.tap("tlHod"));
    EXPECT_EQ(stav("kocka1"), "state=set-aside face=1 up=1");
    EXPECT_EQ(stav("kocka2"), "state=waiting");
    dice_.die(2)->ustalenaHodnotaKocky = -1;
    dice_.body(2)->setUseGravity(true);
    dice_.pose(2, dice_.die(2)->transform().position(), faceUp(3));
    EXPECT_EQ(stav("kocka3"), "state=unread up=4");

    // Where a tap goes, and a die lying flat in the middle of the felt is a finger's width or more on a
    // screen 720 pixels high.
    dice_.pose(3, {33.15f, -1.0f, 11.339f}, faceUp(0));
    auto text = runner_.describeObject("kocka4");
    ASSERT_TRUE(text);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(text->c_str(), "kocka4 x=%d y=%d w=%d h=%d", &x, &y, &w, &h), 4) << *text;
    auto bod = runner_.tapPoint("kocka4");
    ASSERT_TRUE(bod);
    EXPECT_NEAR(x, bod->x, 0.5f);
    EXPECT_NEAR(y, bod->y, 0.5f);
    EXPECT_GE(w, 64) << *text;
    EXPECT_GE(h, 64) << *text;
}

TEST_F(TableDice, AWaitingDieSpinsOnlyWhileGameTimeRuns) {
    throwAndLift();
    engine::Quat before = dice_.die(3)->transform().rotation();
    runner_.frames(1);
    engine::Quat spun = dice_.die(3)->transform().rotation();
    EXPECT_FALSE(before == spun);
    engine::time().timeScale = 0;
    runner_.frames(3);
    EXPECT_EQ(dice_.die(3)->transform().rotation(), spun);
    // A released die stops spinning by itself.
    engine::time().timeScale = 1;
    dice_.releaseAll();
    runner_.frames(1);
    engine::Quat fallen = dice_.die(3)->transform().rotation();
    runner_.frames(2);
    EXPECT_EQ(dice_.die(3)->transform().rotation(), fallen);
}

TEST_F(TableDice, CollisionsRollWhileSoundsAreOn) {
    auto* system = engine::PhysicsSystem::current();
    ASSERT_NE(system, nullptr);
    engine::BodyId a = system->bodyOf(*runner_.find("kocka1"));
    engine::BodyId b = system->bodyOf(*runner_.find("kocka2"));
    auto rolls = [] { return engine::recordingAudioBackend().count("Sounds/roll"); };
    world_->queueContact({.a = a, .b = b, .impulse = 2});
    runner_.frames(1);
    EXPECT_EQ(rolls(), 2) << "both dice of the contact sound";
    nastavenia::varStavHry()->prehravatZvuky = false;
    world_->queueContact({.a = a, .b = b, .impulse = 2});
    runner_.frames(1);
    EXPECT_EQ(rolls(), 2);
}

TEST_F(TableDice, ADieOutsideTheTableIsCarriedBackAndTheTurnGoesOn) {
    throwAndLift();
    dice_.releaseAll();
    // Die 3 tunnelled through the floor and keeps falling.
    dice_.pose(2, {31.65f, -20, 11.339f}, engine::Quat{});
    dice_.body(2)->setVelocity({0, -30, 0});
    std::size_t before = app_->runningSequences();
    runner_.frames(3);
    EXPECT_EQ(app_->runningSequences(), before + 1) << "one glide back, not one per frame";
    dice_.waitForGlides(0.55f);
    engine::Vec3 p = dice_.die(2)->transform().position();
    EXPECT_NEAR(p.y, app_->allK()->startPoloha[2].y, 1e-3);
    EXPECT_EQ(dice_.body(2)->velocity(), (engine::Vec3{0, 0, 0}));
    dice_.land({0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(app_->allK()->vsetkyHodene());
    EXPECT_TRUE(interactable("tlDalsi"));
}

} // namespace

namespace {

// The table with Bullet: what a real throw does, and that a seed repeats it.
struct RealThrow {
    tambrel_test::Faces faces{};
    int frames = 0;
    bool inside = true;
    float fallen = 0;
};

// A throw in a run of its own; without a seed, the run's dice start from where every run starts.
RealThrow throwForReal(std::optional<unsigned> seed) {
    BehHry beh;
    nastavenia::varStavHry() = std::make_unique<stavHry>();
    nastavenia::varStavHry()->hraci.pridajHraca("Hráč 1", TextSkript::CLOVEK);
    nastavenia::varStavHry()->prehravatZvuky = false;
    if (seed) {
        Die::nastavNahodu(*seed);
    }
    engine::Runner runner;
    engine::PhysicsSystem::install(runner.app(), engine::makeBulletWorld());
    RealThrow r;
    if (!runner.loadScene("hlScena")) {
        ADD_FAILURE() << "the table scene loads";
        return r;
    }
    runner.frames(1);
    DiceControl dice(runner);
    EXPECT_TRUE(runner.tap("tlHod"));
    dice.waitForGlides(0.55f);
    EXPECT_EQ(dice.releaseAll(), 6);
    long long start = engine::time().frameCount;
    // The table's own gravity: 0.4 s after the release a die has fallen as far as at 20 units/s².
    float top = dice.die(0)->transform().position().y;
    runner.frames(20);
    r.fallen = top - dice.die(0)->transform().position().y;
    EXPECT_TRUE(dice.runUntilSettled(50 * 10)) << "six dice rest within ten seconds";
    r.frames = static_cast<int>(engine::time().frameCount - start);
    r.faces = dice.faces();
    for (int i = 0; i < 6; ++i) {
        engine::Vec3 p = dice.die(i)->transform().position();
        r.inside = r.inside && p.x > kockyLadenie::stolMinX && p.x < kockyLadenie::stolMaxX &&
                   p.z > kockyLadenie::stolMinZ && p.z < kockyLadenie::stolMaxZ &&
                   std::abs(p.y - (kockyLadenie::stolPodlaha + 0.5f * kockyLadenie::mierkaKocky)) < 0.2f;
    }
    return r;
}

// The table with Bullet and the dice lifted for a throw; the test then releases them.
struct LiftedDice {
    BehHry beh;
    engine::Runner runner;
    DiceControl dice{runner};
    explicit LiftedDice(unsigned seed) {
        nastavenia::varStavHry() = std::make_unique<stavHry>();
        nastavenia::varStavHry()->hraci.pridajHraca("Hráč 1", TextSkript::CLOVEK);
        nastavenia::varStavHry()->prehravatZvuky = false;
        Die::nastavNahodu(seed);
        engine::PhysicsSystem::install(runner.app(), engine::makeBulletWorld());
        EXPECT_TRUE(runner.loadScene("hlScena"));
        runner.frames(1);
        EXPECT_TRUE(runner.tap("tlHod"));
        dice.waitForGlides(0.55f);
    }
    int released() {
        int n = 0;
        for (int i = 0; i < 6; ++i) {
            n += dice.body(i)->useGravity() ? 1 : 0;
        }
        return n;
    }
    engine::Vec2 at(const char* die) {
        auto p = runner.tapPoint(die);
        EXPECT_TRUE(p) << die;
        return p ? *p : engine::Vec2{};
    }
};

float across(engine::Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

TEST(DieRealPhysicsTest, OneQuickSwipeAcrossTheRowReleasesAllSixTheWayItWent) {
    // A quarter of a second from left of the row to right of it, some 80 pixels a frame; and a flick of
    // a tenth, some 200 pixels a frame, more than the gap between two dice.
    for (float seconds : {0.25f, 0.1f}) {
        LiftedDice t(5);
        const engine::Vec2 first = t.at("kocka1"), last = t.at("kocka6");
        t.runner.drag({first.x - 100, first.y}, {last.x + 100, last.y}, seconds);
        ASSERT_EQ(t.released(), 6) << "every die the finger crossed drops, in " << seconds << " s";
        float towardsRight = 0;
        for (int i = 0; i < 6; ++i) {
            engine::Vec3 v = t.dice.body(i)->velocity();
            towardsRight += v.x;
            EXPECT_LE(across(v), kockyLadenie::najvacsiSvih + 0.01f) << "the push is bounded";
        }
        EXPECT_GT(towardsRight / 6, 0.5f * kockyLadenie::najvacsiSvih) << "a swipe to the right throws right";
    }
}

TEST(DieRealPhysicsTest, ATapReleasesWithASmallPushAndTheSpinOfTheWait) {
    LiftedDice t(9);
    engine::RigidBody* body = t.dice.body(2);
    ASSERT_TRUE(t.runner.tap("kocka3"));
    ASSERT_TRUE(body->useGravity());
    EXPECT_EQ(t.released(), 1) << "a tap is one die";
    // The frame after the release: still in the air, pushed sideways and spinning.
    const engine::Vec3 v = body->velocity();
    EXPECT_GE(across(v), 0.9f * kockyLadenie::drobnyStrcMin);
    EXPECT_LE(across(v), kockyLadenie::drobnyStrcMax + 0.01f);
    EXPECT_GT(body->angularVelocity().magnitude(), 3.0f);
    EXPECT_LE(body->angularVelocity().magnitude(), kockyLadenie::najvacsiaRotacia + 0.01f);
}

TEST(DieRealPhysicsTest, ASeededThrowLandsOnTheFeltAndRepeatsExactly) {
    RealThrow a = throwForReal(11);
    EXPECT_TRUE(a.inside) << "every die lies on the felt";
    EXPECT_NEAR(a.fallen, 0.5f * kockyLadenie::tiazStola * 0.4f * 0.4f, 0.15f);
    EXPECT_LT(a.frames, 50 * 4) << "the throw settles briskly";
    for (int f : a.faces) {
        EXPECT_GE(f, -1);
        EXPECT_LE(f, 5);
    }
    RealThrow b = throwForReal(11);
    EXPECT_EQ(a.faces, b.faces);
    EXPECT_EQ(a.frames, b.frames);
}

// The dice's random stream belongs to the run: a run does not take up where the last one's throws left it,
// so a test's throws are the same whichever tests ran before it in the process.
TEST(DieRealPhysicsTest, EachRunStartsTheDiceStreamAnew) {
    RealThrow a = throwForReal(std::nullopt);
    RealThrow seeded = throwForReal(5);
    RealThrow b = throwForReal(std::nullopt);
    EXPECT_EQ(a.faces, b.faces);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_TRUE(seeded.inside);
}

} // namespace
