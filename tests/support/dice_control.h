#pragma once
// Driving the six dice of a headless table from a test: lay each falling die to rest showing a chosen face,
// release the dice that wait to be thrown, and run frames until a throw has settled.
//
// With the scripted physics world (install it before the scene loads:
//   engine::PhysicsSystem::install(runner.app(), std::make_unique<engine::ScriptedWorld>());
// ) nothing moves by itself, so `land` is exact: the die is posed on the felt with the face up and moving for
// one frame, which makes it read the face, then stopped, which makes it settle; the die that completes the
// six values hands the throw to the controller as in a real game. With real physics use `releaseAll` and
// `runUntilSettled` and read the faces that came up.
//
// A typical scripted throw:
//   runner.tap("tlHod");                  // hodKockami lifts the free dice
//   dice.waitForGlides();                 // the 0.5 s lift
//   dice.releaseAll();                    // each waiting die drops, as under a sliding finger
//   dice.land({0, 4, 1, 1, 2, 5});        // faces 1, 5, 2, 2, 3, 6 (indices); set-aside dice are skipped

#include "dice/die.h"
#include "dice/tuning.h"
#include "engine/app/runner.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "table/text_skript.h"
#include "tests/support/die_access.h"

#include <array>
#include <string>

namespace tambrel_test {

// The orientation that shows face index `face` (0..5) on top; any other value gives a die tilted 45 degrees
// onto an edge, which reads no face.
inline engine::Quat faceUp(int face) {
    return face >= 0 && face <= 5 ? Die::natocenieHore(face) : engine::Quat::angleAxis(45, {0, 0, 1});
}

// Faces are face indices (0..5) per die; kUnread makes a die rest without a readable face.
inline constexpr int kUnread = -1;
using Faces = std::array<int, 6>;

class DiceControl {
public:
    explicit DiceControl(engine::Runner& runner) : runner_(runner) {}

    // The die of kocka{i+1} (i 0..5), or nullptr when the scene has none.
    Die* die(int i) const {
        engine::GameObject* o = runner_.app().scene() ? runner_.app().scene()->findAny(name(i)) : nullptr;
        return o ? o->getComponent<Die>() : nullptr;
    }
    engine::RigidBody* body(int i) const {
        Die* d = die(i);
        return d && d->gameObject() ? d->gameObject()->getComponent<engine::RigidBody>() : nullptr;
    }
    TextSkript* controller() const {
        engine::GameObject* o = runner_.app().scene() ? runner_.app().scene()->findAny("ovladanie") : nullptr;
        return o ? o->getComponent<TextSkript>() : nullptr;
    }

    // The die hovers at its start position, spinning, until it is released.
    bool waiting(int i) const {
        engine::RigidBody* b = body(i);
        return b && !b->useGravity();
    }
    // Released for this throw and not yet settled: it is free, falls under gravity and has no value.
    bool falling(int i) const {
        Die* d = die(i);
        engine::RigidBody* b = body(i);
        return d && b && d->isEnabled && b->useGravity() && !b->isKinematic() &&
               d->ustalenaHodnotaKocky == -1;
    }

    // Frames for the 0.5 s lift (or set-aside glide, 1 s) of a throw to end.
    void waitForGlides(float seconds = 1.05f) { (void)runner_.waitSeconds(seconds); }

    // Releases every waiting die through its own tap routine (the path of a finger sliding over it, with the
    // same refusals: nothing while the dice set refuses taps). Returns how many dropped.
    int releaseAll() {
        int n = 0;
        for (int i = 0; i < 6; ++i) {
            if (waiting(i)) {
                die(i)->oznacKocku();
                n += waiting(i) ? 0 : 1;
            }
        }
        return n;
    }

    // Every falling die comes to rest on the felt below its start position showing faces[i]; dice that are
    // not falling (set aside, waiting, already settled) keep what they have. Two frames. Exact with the
    // scripted world; with real physics the die is posed and left to lie still, which usually holds.
    void land(const Faces& faces) {
        std::array<bool, 6> posed{};
        for (int i = 0; i < 6; ++i) {
            if (!falling(i)) {
                continue;
            }
            pose(i, restingPoint(i), faceUp(faces[static_cast<std::size_t>(i)]));
            body(i)->setVelocity({0, -0.5f, 0}); // seen moving: the die reads its face
            body(i)->setAngularVelocity({0, 0, 0});
            posed[static_cast<std::size_t>(i)] = true;
        }
        runner_.frames(1);
        for (int i = 0; i < 6; ++i) {
            if (posed[static_cast<std::size_t>(i)] && body(i)) {
                body(i)->setVelocity({0, 0, 0}); // at rest: it settles on that reading
                body(i)->setAngularVelocity({0, 0, 0});
            }
        }
        runner_.frames(1);
    }

    // releaseAll then land: one scripted throw after the lift.
    void throwFaces(const Faces& faces) {
        releaseAll();
        land(faces);
    }

    // Moves die i (object and physics body at once) to `position` with `rotation`.
    void pose(int i, engine::Vec3 position, engine::Quat rotation) {
        Die* d = die(i);
        if (!d || !d->gameObject()) {
            return;
        }
        d->transform().setPosition(position);
        d->transform().setRotation(rotation);
        if (auto* system = engine::PhysicsSystem::current()) {
            if (engine::BodyId id = system->bodyOf(*d->gameObject())) {
                system->world().setPose(id, position, rotation);
            }
        }
    }

    // On the felt under die i's start position.
    engine::Vec3 restingPoint(int i) const {
        TextSkript* c = controller();
        engine::Vec3 p = c && c->allK() ? c->allK()->startPoloha[static_cast<std::size_t>(i)]
                                        : engine::Vec3{25.65f + 3.0f * static_cast<float>(i), 0, 11.339f};
        return {p.x, kockyLadenie::stolPodlaha + kockyLadenie::velkostKocky * 0.5f, p.z};
    }

    // Every free die has dropped and lies still with its settling done (a value, or none when unread).
    bool settled() const {
        for (int i = 0; i < 6; ++i) {
            Die* d = die(i);
            engine::RigidBody* b = body(i);
            if (!d || !b) {
                return false;
            }
            if (!d->isEnabled) {
                continue;
            }
            if (!b->useGravity() || d->rolling() || DiePristup::kockaPada(*d)) {
                return false;
            }
        }
        return true;
    }
    // Frames until settled(), at most maxFrames; whether it got there. The first frame always runs: a die
    // released just now has not moved yet.
    bool runUntilSettled(int maxFrames = 1500) {
        runner_.frames(1);
        return runner_.runUntil([this] { return settled(); }, maxFrames);
    }

    // The settled faces (indices, -1 for none), die by die.
    Faces faces() const {
        Faces f{};
        for (int i = 0; i < 6; ++i) {
            Die* d = die(i);
            f[static_cast<std::size_t>(i)] = d ? d->ustalenaHodnotaKocky : kUnread;
        }
        return f;
    }

    static std::string name(int i) { return "kocka" + std::to_string(i + 1); }

private:
    engine::Runner& runner_;
};

} // namespace tambrel_test
