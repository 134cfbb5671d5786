// The Bullet implementation of PhysicsWorld. Bodies have no motion states: the world transform is the one
// truth, which keeps kinematic bodies moved by setPose and dynamic ones read by the scene in step with each
// other.

#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>
#include <map>
#include <set>
#include <utility>

namespace engine {
namespace {

btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
// Both sides keep w last, the order in which Bullet's constructor takes it.
btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quat fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Contact points closer than this count as touching; Bullet keeps points a little apart in its manifolds.
constexpr btScalar kTouchDistance = 0.001f;

// The rigid body points at the shape without owning it. Members are destroyed in reverse order, so
// rigid must stay declared after shape.
struct Body {
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btRigidBody> rigid;
    float mass = 0;
    bool kinematic = false;
    bool useGravity = true;
    // The velocities a caller set on a kinematic body. They are kept here because Bullet
    // overwrites such a body's own velocity at each step with one derived from its movement.
    Vec3 kinematicLinear{}, kinematicAngular{};
    std::uintptr_t userData = 0;
};

class BulletWorld final : public PhysicsWorld {
public:
    explicit BulletWorld(const WorldDesc& desc)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_),
          gravity_(toBt(desc.gravity)) {
        world_.setGravity(gravity_);
    }

    // bodies_ is declared after world_ and so is destroyed first; without this loop the world
    // would be torn down holding pointers to freed bodies.
    ~BulletWorld() override {
        for (auto& [id, body] : bodies_)
            world_.removeRigidBody(body.rigid.get());
    }

    BodyId createBody(const BodyDesc& desc) override {
        // Ids count up from 1 and are not handed out again after destroyBody.
        BodyId id{++lastId_};
        Body& b = bodies_[id.value];
        b.shape = std::make_unique<btBoxShape>(toBt(desc.halfExtents));
        b.mass = desc.mass;
        b.kinematic = desc.kinematic;
        b.useGravity = desc.useGravity;
        b.userData = desc.userData;
        // With no motion state, Bullet takes the starting pose from m_startWorldTransform, set
        // below.
        btRigidBody::btRigidBodyConstructionInfo info(effectiveMass(b), nullptr, b.shape.get(), inertia(b));
        info.m_startWorldTransform = btTransform(toBt(desc.rotation), toBt(desc.position));
        info.m_friction = desc.friction;
        info.m_restitution = desc.restitution;
        info.m_linearDamping = desc.linearDamping;
        info.m_angularDamping = desc.angularDamping;
        b.rigid = std::make_unique<btRigidBody>(info);
        // The ray cast and the contact collection get from a Bullet object back to its id through
        // this index; the second index holds the pickable flag.
        b.rigid->setUserIndex(static_cast<int>(id.value));
        b.rigid->setUserIndex2(desc.pickable ? 1 : 0);
        // The flags must be set before the body is added, since Bullet picks the collision group
        // of static and kinematic bodies from them at that point. Gravity comes after, because
        // adding a body can set the world's gravity on it.
        applyFlags(b);
        world_.addRigidBody(b.rigid.get());
        applyGravity(b);
        return id;
    }

    void destroyBody(BodyId id) override {
        auto it = bodies_.find(id.value);
        if (it == bodies_.end())
            return;
        world_.removeRigidBody(it->second.rigid.get());
        bodies_.erase(it);
        // Keeps touching_ free of pairs that name a body which is gone.
        for (auto p = touching_.begin(); p != touching_.end();) {
            if (p->first == id.value || p->second == id.value)
                p = touching_.erase(p);
            else
                ++p;
        }
    }

    bool contains(BodyId id) const override { return bodies_.count(id.value) != 0; }

    void step(float dt) override {
        // A fixed step equal to dt, with at most one substep, makes Bullet simulate exactly dt
        // instead of saving up time for steps of its own length.
        world_.stepSimulation(dt, 1, dt);
        collectContacts();
    }

    const std::vector<ContactEvent>& contacts() const override { return events_; }

    Vec3 position(BodyId id) const override {
        const Body* b = find(id);
        return b ? fromBt(b->rigid->getWorldTransform().getOrigin()) : Vec3{};
    }
    Quat rotation(BodyId id) const override {
        const Body* b = find(id);
        return b ? fromBt(b->rigid->getWorldTransform().getRotation()) : Quat{};
    }
    void setPose(BodyId id, Vec3 p, Quat q) override {
        Body* b = find(id);
        if (!b)
            return;
        btTransform t(toBt(normalized(q)), toBt(p));
        b->rigid->setWorldTransform(t);
        // For a kinematic body the old interpolation pose is left in place on purpose: Bullet
        // compares it with the new pose in the next step to find the velocity that pushes other
        // bodies. A move of 0.1 in a step of 0.02 counts as 5 units per second. A dynamic body is
        // simply placed, so both poses change together.
        if (!b->kinematic)
            b->rigid->setInterpolationWorldTransform(t);
        b->rigid->activate(true);
    }

    Vec3 linearVelocity(BodyId id) const override {
        const Body* b = find(id);
        if (!b)
            return {};
        return b->kinematic ? b->kinematicLinear : fromBt(b->rigid->getLinearVelocity());
    }
    Vec3 angularVelocity(BodyId id) const override {
        const Body* b = find(id);
        if (!b)
            return {};
        return b->kinematic ? b->kinematicAngular : fromBt(b->rigid->getAngularVelocity());
    }
    void setLinearVelocity(BodyId id, Vec3 v) override {
        Body* b = find(id);
        if (!b)
            return;
        // For a kinematic body the value is only remembered and returned by linearVelocity; it
        // does not move the body, which setPose does.
        if (b->kinematic)
            b->kinematicLinear = v;
        else
            b->rigid->setLinearVelocity(toBt(v));
        b->rigid->activate(true);
    }
    void setAngularVelocity(BodyId id, Vec3 w) override {
        Body* b = find(id);
        if (!b)
            return;
        if (b->kinematic)
            b->kinematicAngular = w;
        else
            b->rigid->setAngularVelocity(toBt(w));
        b->rigid->activate(true);
    }

    // Bullet reads a body's kind when it is added, so the body leaves the world, changes and comes back.
    void setKinematic(BodyId id, bool kinematic) override {
        Body* b = find(id);
        if (!b || b->kinematic == kinematic)
            return;
        world_.removeRigidBody(b->rigid.get());
        b->kinematic = kinematic;
        b->kinematicLinear = b->kinematicAngular = Vec3{};
        b->rigid->setLinearVelocity(btVector3(0, 0, 0));
        b->rigid->setAngularVelocity(btVector3(0, 0, 0));
        // setMassProps marks a body of zero mass as static, so applyFlags has to follow it to
        // leave a kinematic body with the kinematic flag alone.
        b->rigid->setMassProps(effectiveMass(*b), inertia(*b));
        // Refreshes the world-space inertia, which setMassProps does not recompute.
        b->rigid->updateInertiaTensor();
        applyFlags(*b);
        // Both poses must agree at the switch, or the first kinematic step would take an old
        // difference between them for movement.
        b->rigid->setInterpolationWorldTransform(b->rigid->getWorldTransform());
        world_.addRigidBody(b->rigid.get());
        applyGravity(*b);
    }
    bool isKinematic(BodyId id) const override {
        const Body* b = find(id);
        return b && b->kinematic;
    }

    void setUseGravity(BodyId id, bool on) override {
        Body* b = find(id);
        if (!b || b->useGravity == on)
            return;
        b->useGravity = on;
        applyFlags(*b);
        applyGravity(*b);
        b->rigid->activate(true);
    }
    void setGravity(Vec3 g) override {
        gravity_ = toBt(g);
        world_.setGravity(gravity_);
        // Bullet's own setGravity passes over sleeping bodies and those that opted out, so each
        // body gets its value here and is woken to react to it.
        for (auto& [id, body] : bodies_) {
            applyGravity(body);
            body.rigid->activate(true);
        }
    }
    bool usesGravity(BodyId id) const override {
        const Body* b = find(id);
        return b && b->useGravity;
    }

    void setHalfExtents(BodyId id, Vec3 h) override {
        Body* b = find(id);
        if (!b)
            return;
        // The body is out of the world while its shape is replaced: the assignment frees the old
        // shape while the rigid body still points to it, until setCollisionShape runs. Adding it
        // back gives the broadphase bounds of the new size.
        world_.removeRigidBody(b->rigid.get());
        b->shape = std::make_unique<btBoxShape>(toBt(h));
        b->rigid->setCollisionShape(b->shape.get());
        // The inertia depends on the box size, so it is worked out again although the mass stays
        // the same.
        b->rigid->setMassProps(effectiveMass(*b), inertia(*b));
        b->rigid->updateInertiaTensor();
        world_.addRigidBody(b->rigid.get());
        applyGravity(*b);
    }
    Vec3 halfExtents(BodyId id) const override {
        const Body* b = find(id);
        // Bullet stores the box shrunk by its collision margin; adding the margin back gives the
        // extents the box was made with.
        return b ? fromBt(b->shape->getHalfExtentsWithMargin()) : Vec3{};
    }
    std::uintptr_t userData(BodyId id) const override {
        const Body* b = find(id);
        return b ? b->userData : 0;
    }

    // Tests this one body, so others do not block the ray and the pickable flag plays no part. The
    // fraction runs from 0 at from to 1 at to: on a ray 10 long, 0.25 is a hit at 2.5.
    std::optional<RayHit> rayCastBody(BodyId id, Vec3 from, Vec3 to) const override {
        const Body* b = find(id);
        if (!b)
            return std::nullopt;
        btVector3 f = toBt(from), t = toBt(to);
        btCollisionWorld::ClosestRayResultCallback cb(f, t);
        btTransform tf(btQuaternion::getIdentity(), f), tt(btQuaternion::getIdentity(), t);
        btCollisionWorld::rayTestSingle(tf, tt, b->rigid.get(), b->shape.get(), b->rigid->getWorldTransform(),
                                        cb);
        if (!cb.hasHit())
            return std::nullopt;
        return RayHit{id, fromBt(cb.m_hitPointWorld), fromBt(cb.m_hitNormalWorld), cb.m_closestHitFraction};
    }

    // Skips the bodies that are not pickable.
    struct PickableRay : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        // A body refused here does not stop the ray, so a pickable one behind it can still be hit.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return obj && obj->getUserIndex2() == 1 && ClosestRayResultCallback::needsCollision(proxy);
        }
    };

    std::optional<RayHit> rayCast(Vec3 from, Vec3 to) const override {
        btVector3 f = toBt(from), t = toBt(to);
        PickableRay cb(f, t);
        world_.rayTest(f, t, cb);
        if (!cb.hasHit() || !cb.m_collisionObject)
            return std::nullopt;
        BodyId id{static_cast<std::uint32_t>(cb.m_collisionObject->getUserIndex())};
        return RayHit{id, fromBt(cb.m_hitPointWorld), fromBt(cb.m_hitNormalWorld), cb.m_closestHitFraction};
    }

private:
    Body* find(BodyId id) {
        auto it = bodies_.find(id.value);
        return it == bodies_.end() ? nullptr : &it->second;
    }
    const Body* find(BodyId id) const {
        auto it = bodies_.find(id.value);
        return it == bodies_.end() ? nullptr : &it->second;
    }

    // Bullet expects a kinematic body to have no mass; the real mass stays in Body for when it
    // turns dynamic again.
    static float effectiveMass(const Body& b) { return b.kinematic ? 0.0f : b.mass; }
    static btVector3 inertia(const Body& b) {
        btVector3 i(0, 0, 0);
        // Without mass the inertia stays zero, which Bullet takes as a body that cannot be turned
        // by forces.
        if (effectiveMass(b) > 0)
            b.shape->calculateLocalInertia(effectiveMass(b), i);
        return i;
    }

    // Derives Bullet's flags afresh from the fields of Body, so it can be called after each change
    // to them. A body that is not kinematic and has no mass counts as static.
    void applyFlags(Body& b) {
        int cf = b.rigid->getCollisionFlags() &
                 ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.kinematic)
            cf |= btCollisionObject::CF_KINEMATIC_OBJECT;
        else if (b.mass <= 0)
            cf |= btCollisionObject::CF_STATIC_OBJECT;
        b.rigid->setCollisionFlags(cf);
        int f = b.rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
        // Stops Bullet from putting the world's gravity back on a body that has its own gravity
        // set to zero.
        if (!b.useGravity)
            f |= BT_DISABLE_WORLD_GRAVITY;
        b.rigid->setFlags(f);
        // A kinematic body must never fall asleep, or dynamic bodies stop noticing it.
        if (b.kinematic)
            b.rigid->setActivationState(DISABLE_DEACTIVATION);
        else
            b.rigid->forceActivationState(ACTIVE_TAG);
    }

    void applyGravity(Body& b) { b.rigid->setGravity(b.useGravity ? gravity_ : btVector3(0, 0, 0)); }

    // A contact is new when the pair touches now and did not touch after the previous step.
    void collectContacts() {
        events_.clear();
        // Sorted by pair, so the events come out in id order whatever the order of Bullet's
        // manifolds.
        std::map<std::pair<std::uint32_t, std::uint32_t>, ContactEvent> now;
        int n = dispatcher_.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            auto ia = static_cast<std::uint32_t>(m->getBody0()->getUserIndex());
            auto ib = static_cast<std::uint32_t>(m->getBody1()->getUserIndex());
            bool touch = false;
            float impulse = 0;
            Vec3 point{};
            for (int c = 0; c < m->getNumContacts(); ++c) {
                const btManifoldPoint& p = m->getContactPoint(c);
                // A manifold can exist for bodies that are merely near each other, so only points
                // within the limit count. The first of them gives the position, and the impulses
                // of all of them add up.
                if (p.getDistance() > kTouchDistance)
                    continue;
                if (!touch)
                    point = fromBt(p.getPositionWorldOnA());
                touch = true;
                impulse += p.getAppliedImpulse();
            }
            if (!touch)
                continue;
            // Bullet may list a pair either way round. With the smaller id first, 7 and 3 become
            // (3, 7) in each step, so the comparison with touching_ works.
            bool swap = ib < ia;
            auto key = swap ? std::make_pair(ib, ia) : std::make_pair(ia, ib);
            auto& e = now[key];
            e.a = BodyId{key.first};
            e.b = BodyId{key.second};
            e.point = point;
            e.impulse += impulse;
        }
        std::set<std::pair<std::uint32_t, std::uint32_t>> next;
        for (auto& [key, e] : now) {
            next.insert(key);
            // A pair that touches in steps 1 and 2, parts in step 3 and touches again in step 4
            // gives an event in steps 1 and 4.
            if (!touching_.count(key))
                events_.push_back(e);
        }
        touching_ = std::move(next);
    }

    // The world keeps pointers to the four members above it, so they must be declared before it to
    // be built earlier and destroyed later.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    mutable btDiscreteDynamicsWorld world_;
    btVector3 gravity_;
    std::map<std::uint32_t, Body> bodies_;
    std::uint32_t lastId_ = 0;
    // The pairs that touched after the last step, smaller id first.
    std::set<std::pair<std::uint32_t, std::uint32_t>> touching_;
    std::vector<ContactEvent> events_;
};

} // namespace

std::unique_ptr<PhysicsWorld> makeBulletWorld(const WorldDesc& desc) {
    return std::make_unique<BulletWorld>(desc);
}

} // namespace engine
