#pragma once
// The physics components of a scene object. A RigidBody makes its object move under physics; a BoxCollider
// gives it its shape (an object with a collider and no body is static); a PlayArea adds the walled, roofed
// table. Until the physics system binds them (or with no App at all, as in unit tests) the components keep
// their state themselves, so a die can be tested on its own.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/table.h"

#include <optional>

namespace engine {

class PhysicsSystem;

struct RaycastHit {
    Vec3 point{};  // world coordinates
    Vec3 normal{}; // world coordinates
    float distance = 0;
};

class BoxCollider : public Component {
public:
    BoxCollider();
    ~BoxCollider() override;

    Vec3 size{1, 1, 1}; // in the object's own units; the object's scale applies on top
    float friction = 0.5f;
    float bounciness = 0.3f;

    // The ray against this collider only (other objects never block it), up to maxDistance along the
    // ray's unit direction.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) const;

    // Settings: size, friction, bounciness.
    void configure(ComponentSettings& s) override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
};

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float mass = 1.0f;  // kg
    float drag = 0.05f; // linear damping
    float angularDrag = 0.05f;

    bool useGravity() const;
    void setUseGravity(bool on);
    // A kinematic body moves only with its transform; switching it off drops the body from where it is.
    bool isKinematic() const;
    void setIsKinematic(bool on);
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const; // radians per second
    void setAngularVelocity(Vec3 w);

    // Settings: mass, drag, angularDrag, useGravity, isKinematic.
    void configure(ComponentSettings& s) override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    bool useGravity_ = true;
    bool kinematic_ = false;
    Vec3 velocity_{}, angularVelocity_{};
};

// The static table: floor, walls and roof around the play area (engine/physics/table.h).
class PlayArea : public Component {
public:
    PlayArea();
    TableDesc table;
    // Settings: floorY, minX, maxX, minZ, maxZ, roofY.
    void configure(ComponentSettings& s) override;
};

// Makes sure the running App has a physics system (Bullet) and that these component types are known to
// scene files. Called by the components themselves, so a scene with physics gets it without set-up.
void ensurePhysics();

} // namespace engine
