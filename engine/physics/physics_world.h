#pragma once
// Rigid-body physics behind our own interface. The game and the scene components see bodies as handles and
// value types from engine/core/math.h; the Bullet world and a scripted world for tests both implement it.

#include "engine/core/math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// A handle to one body of one world. The zero value is the null handle; handles are never reused within a
// world.
struct BodyId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(BodyId, BodyId) = default;
    friend auto operator<=>(BodyId, BodyId) = default;
};

// Everything a body is created with. A mass of 0 makes a static body that never moves (the table).
struct BodyDesc {
    Vec3 position{};
    Quat rotation{};
    Vec3 halfExtents{0.5f, 0.5f, 0.5f}; // box collider, in world units after scaling
    float mass = 1.0f;                  // kg
    float friction = 0.5f;
    float restitution = 0.3f;
    float linearDamping = 0.05f;
    float angularDamping = 0.05f;
    bool kinematic = false; // moved only by setPose; it pushes dynamic bodies but is never pushed
    bool useGravity = true; // off: the body floats where it is until something hits it
    bool pickable = true;   // false: rayCast passes through it (the table's walls and roof)
    std::uintptr_t userData = 0;
};

struct RayHit {
    BodyId body{};
    Vec3 point{};       // world coordinates
    Vec3 normal{};      // world coordinates, pointing back towards the ray's origin
    float fraction = 0; // 0 at the ray's origin, 1 at its end
};

// A new contact between two bodies in the last step: they did not touch in the step before.
struct ContactEvent {
    BodyId a{}, b{};
    Vec3 point{};      // world coordinates, on a
    float impulse = 0; // total impulse the solver applied at the contact (N·s); a hard hit gives more
};

struct WorldDesc {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
};

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;

    virtual BodyId createBody(const BodyDesc& desc) = 0;
    // Removes the body from the world and frees it; unknown or null handles are ignored.
    virtual void destroyBody(BodyId body) = 0;
    virtual bool contains(BodyId body) const = 0;

    // Advances the world by one fixed step of dt seconds (the app loop calls it with 1/50 s) and collects the
    // step's new contacts, which contacts() returns until the next step.
    virtual void step(float dt) = 0;
    virtual const std::vector<ContactEvent>& contacts() const = 0;

    virtual Vec3 position(BodyId body) const = 0;
    virtual Quat rotation(BodyId body) const = 0;
    // Moves the body there at once (teleport); for a kinematic body the next step carries what it pushes.
    virtual void setPose(BodyId body, Vec3 position, Quat rotation) = 0;

    // A kinematic body reports the velocities last set on it (zero after it became kinematic), not the motion
    // that setPose gives it, so that a die carried by a glide does not count as rolling.
    virtual Vec3 linearVelocity(BodyId body) const = 0;
    virtual Vec3 angularVelocity(BodyId body) const = 0; // radians per second
    virtual void setLinearVelocity(BodyId body, Vec3 v) = 0;
    virtual void setAngularVelocity(BodyId body, Vec3 w) = 0;

    // Switching kinematic on stops the body; switching it off leaves it at rest where it is, to fall from
    // there.
    virtual void setKinematic(BodyId body, bool kinematic) = 0;
    virtual bool isKinematic(BodyId body) const = 0;
    virtual void setUseGravity(BodyId body, bool on) = 0;
    virtual bool usesGravity(BodyId body) const = 0;

    virtual void setHalfExtents(BodyId body, Vec3 halfExtents) = 0;
    virtual Vec3 halfExtents(BodyId body) const = 0;
    virtual std::uintptr_t userData(BodyId body) const = 0;

    // The ray from `from` to `to` against this one body's collider only; other bodies never block it.
    virtual std::optional<RayHit> rayCastBody(BodyId body, Vec3 from, Vec3 to) const = 0;
    // The nearest pickable body along the ray from `from` to `to`, static ones included.
    virtual std::optional<RayHit> rayCast(Vec3 from, Vec3 to) const = 0;

    // Replaces the world's gravity for every body that uses gravity, present and future. A world that
    // moves nothing by itself (the scripted one) ignores it.
    virtual void setGravity(Vec3 gravity) { (void)gravity; }
};

std::unique_ptr<PhysicsWorld> makeBulletWorld(const WorldDesc& desc = {});

} // namespace engine
