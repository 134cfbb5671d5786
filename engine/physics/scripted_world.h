#pragma once
// A PhysicsWorld whose bodies do exactly what a test says: nothing moves by itself, velocities stay as set,
// ray hits are computed exactly against the box (or scripted outright), and contacts happen when the test
// queues them. Tests of the game use it where exact faces and exact timing matter.

#include "engine/physics/physics_world.h"

#include <map>
#include <optional>
#include <vector>

namespace engine {

class ScriptedWorld final : public PhysicsWorld {
public:
    BodyId createBody(const BodyDesc& desc) override;
    void destroyBody(BodyId body) override;
    bool contains(BodyId body) const override;

    // Delivers the queued contacts as this step's events and counts the step; no body moves.
    void step(float dt) override;
    const std::vector<ContactEvent>& contacts() const override { return events_; }

    Vec3 position(BodyId body) const override;
    Quat rotation(BodyId body) const override;
    void setPose(BodyId body, Vec3 position, Quat rotation) override;
    Vec3 linearVelocity(BodyId body) const override;
    Vec3 angularVelocity(BodyId body) const override;
    void setLinearVelocity(BodyId body, Vec3 v) override;
    void setAngularVelocity(BodyId body, Vec3 w) override;
    void setKinematic(BodyId body, bool kinematic) override;
    bool isKinematic(BodyId body) const override;
    void setUseGravity(BodyId body, bool on) override;
    bool usesGravity(BodyId body) const override;
    void setHalfExtents(BodyId body, Vec3 halfExtents) override;
    Vec3 halfExtents(BodyId body) const override;
    std::uintptr_t userData(BodyId body) const override;

    // Exact ray against the oriented box, unless a hit was scripted for the body.
    std::optional<RayHit> rayCastBody(BodyId body, Vec3 from, Vec3 to) const override;
    std::optional<RayHit> rayCast(Vec3 from, Vec3 to) const override;

    // Every ray against this body hits at this point in the body's own coordinates (converted to world
    // coordinates with its current pose), or misses when `localPoint` is empty. clearScriptedRay restores the
    // exact box test.
    void scriptRay(BodyId body, std::optional<Vec3> localPoint);
    void clearScriptedRay(BodyId body);

    // Queues a contact for the next step.
    void queueContact(const ContactEvent& event) { queued_.push_back(event); }

    int stepCount() const { return steps_; }
    float lastStep() const { return lastDt_; }

private:
    struct Body {
        BodyDesc desc;
        Vec3 linear{}, angular{};
        bool scripted = false;
        std::optional<Vec3> scriptedPoint;
    };
    Body* find(BodyId id);
    const Body* find(BodyId id) const;

    std::map<std::uint32_t, Body> bodies_;
    std::uint32_t lastId_ = 0;
    std::vector<ContactEvent> queued_, events_;
    int steps_ = 0;
    float lastDt_ = 0;
};

// The exact hit of a ray with an oriented box, or nothing; shared by the scripted world and the tests.
std::optional<RayHit> rayBox(Vec3 center, Quat rotation, Vec3 halfExtents, Vec3 from, Vec3 to);

} // namespace engine
