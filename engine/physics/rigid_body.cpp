/*
 * Implements the components that scene objects carry for physics. Constructing one installs a
 * physics system if an App runs without one, and the system later binds the component and sets its
 * system_ pointer. From then on velocities and rays are answered by the world body if there is
 * one, and otherwise by the component's own fields and transform. Setters write the field as well
 * as the body, because the fields are what a new body is built from.
 */
#include "engine/physics/rigid_body.h"

#include "engine/app/app.h"
#include "engine/core/component_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/scripted_world.h"

namespace engine {

namespace {
// Scene files can name the types before any physics component exists.
const bool kRegistered = [] {
    registerComponentType<RigidBody>("RigidBody");
    registerComponentType<BoxCollider>("BoxCollider");
    registerComponentType<PlayArea>("PlayArea");
    return true;
}();
} // namespace

// With no running App this does nothing, which leaves the components working on their own state.
void ensurePhysics() {
    (void)kRegistered;
    if (App::current() && !PhysicsSystem::current())
        PhysicsSystem::install(*App::current());
}

BoxCollider::BoxCollider() {
    ensurePhysics();
}

BoxCollider::~BoxCollider() {
    if (system_)
        system_->forget(this);
}

std::optional<RaycastHit> BoxCollider::raycast(const Ray& ray, float maxDistance) const {
    Vec3 to = ray.origin + ray.direction * maxDistance;
    std::optional<RayHit> hit;
    // The id is null when the collider is unbound or its object has no body; the ray is then
    // tested against the transform's current pose.
    BodyId id = system_ && gameObject() ? system_->bodyOf(*gameObject()) : BodyId{};
    if (id) {
        hit = system_->world().rayCastBody(id, ray.origin, to);
    } else if (gameObject()) {
        const Transform& t = gameObject()->transform();
        Vec3 s = t.lossyScale();
        hit = rayBox(t.position(), t.rotation(),
                     {size.x * s.x * 0.5f, size.y * s.y * 0.5f, size.z * s.z * 0.5f}, ray.origin, to);
    }
    if (!hit)
        return std::nullopt;
    // The fraction runs over the whole segment, so a hit at 0.25 with maxDistance 20 lies at
    // distance 5.
    return RaycastHit{hit->point, hit->normal, hit->fraction * maxDistance};
}

// A later change of size reaches the body in the next fixedStep(), but friction and bounciness are
// copied only when a body is created.
void BoxCollider::configure(ComponentSettings& s) {
    s.read("size", size);
    s.read("friction", friction);
    s.read("bounciness", bounciness);
}

RigidBody::RigidBody() {
    ensurePhysics();
}

RigidBody::~RigidBody() {
    if (system_)
        system_->forget(this);
}

namespace {
// Null means there is no body to talk to, whether the component is unbound, has no object or its
// object is inactive.
BodyId boundId(PhysicsSystem* system, const RigidBody& body) {
    return system && body.gameObject() ? system->bodyOf(*body.gameObject()) : BodyId{};
}
} // namespace

bool RigidBody::useGravity() const {
    return useGravity_;
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    if (BodyId id = boundId(system_, *this))
        system_->world().setUseGravity(id, on);
}

bool RigidBody::isKinematic() const {
    return kinematic_;
}

void RigidBody::setIsKinematic(bool on) {
    if (on == kinematic_)
        return;
    kinematic_ = on;
    // The stored velocities are cleared along with the body's, so old motion cannot return if the
    // body is rebuilt.
    velocity_ = angularVelocity_ = Vec3{};
    if (BodyId id = boundId(system_, *this)) {
        // The body starts from where the game last put the object.
        system_->world().setPose(id, transform().position(), transform().rotation());
        system_->world().setKinematic(id, on);
    }
}

// The simulation changes velocities on its own, so the body's value wins over the field while a
// body exists.
Vec3 RigidBody::velocity() const {
    BodyId id = boundId(system_, *this);
    return id ? system_->world().linearVelocity(id) : velocity_;
}

void RigidBody::setVelocity(Vec3 v) {
    velocity_ = v;
    if (BodyId id = boundId(system_, *this))
        system_->world().setLinearVelocity(id, v);
}

Vec3 RigidBody::angularVelocity() const {
    BodyId id = boundId(system_, *this);
    return id ? system_->world().angularVelocity(id) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    if (BodyId id = boundId(system_, *this))
        system_->world().setAngularVelocity(id, w);
}

// These go straight to the fields without touching a body; createBody() picks them up, so they
// should be read before the object is bound.
void RigidBody::configure(ComponentSettings& s) {
    s.read("mass", mass);
    s.read("drag", drag);
    s.read("angularDrag", angularDrag);
    s.read("useGravity", useGravity_);
    s.read("isKinematic", kinematic_);
}

PlayArea::PlayArea() {
    ensurePhysics();
}

// bind() hands these values to addTable() once, so later changes do not move boxes already built.
void PlayArea::configure(ComponentSettings& s) {
    s.read("floorY", table.floorY);
    s.read("minX", table.minX);
    s.read("maxX", table.maxX);
    s.read("minZ", table.minZ);
    s.read("maxZ", table.maxZ);
    s.read("roofY", table.roofY);
}

} // namespace engine
