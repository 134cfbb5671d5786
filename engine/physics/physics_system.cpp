/*
 * Keeps one Binding per object, keyed by the object's address, and uses it to carry state both
 * ways between components and world bodies. Loading a scene fills the bindings. Each fixed step
 * then pushes changed transforms into the world, advances it, copies the poses of dynamic bodies
 * back and sends out contacts; unloading empties the bindings again. A binding has no body while
 * its object is inactive, so its id may be null. Components point back to the system, and that
 * pointer is cleared when a surviving component loses its binding, so it falls back on its own
 * fields.
 */
#include "engine/physics/physics_system.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// One system per App; it goes when a new App starts (the old App, and with it its list of systems, is gone).
struct Installed {
    App* app = nullptr;
    std::unique_ptr<PhysicsSystem> system;
};
Installed& installed() {
    static Installed i;
    return i;
}

// A missing collider counts as a unit cube. The absolute value keeps a mirrored scale from giving
// negative extents: size 2 at scale -3 gives 3.
Vec3 halfExtentsOf(const GameObject& o, const BoxCollider* c) {
    Vec3 size = c ? c->size : Vec3{1, 1, 1};
    Vec3 s = o.transform().lossyScale();
    return {std::abs(size.x * s.x) * 0.5f, std::abs(size.y * s.y) * 0.5f, std::abs(size.z * s.z) * 0.5f};
}

} // namespace

PhysicsSystem::PhysicsSystem(std::unique_ptr<PhysicsWorld> world) : world_(std::move(world)) {}

PhysicsSystem::~PhysicsSystem() {
    for (auto& [o, b] : bindings_) {
        if (b.body)
            b.body->system_ = nullptr;
        if (b.collider)
            b.collider->system_ = nullptr;
    }
}

PhysicsSystem& PhysicsSystem::install(App& app, std::unique_ptr<PhysicsWorld> world) {
    Installed& i = installed();
    if (i.app == &app && i.system) {
        // The App holds plain pointers, so the old system must leave its list and picker slot
        // before the assignment below destroys it.
        app.removeSystem(i.system.get());
        if (app.picker() == i.system.get())
            app.setPicker(nullptr);
    }
    i.system = std::make_unique<PhysicsSystem>(std::move(world));
    i.app = &app;
    app.addSystem(i.system.get());
    app.setPicker(i.system.get());
    // A scene that is already loaded is bound only now, after the old system's destructor has
    // cleared the components' system_ pointers; bound earlier, they would lose the new one.
    if (app.scene())
        i.system->sceneLoaded(*app.scene());
    return *i.system;
}

PhysicsSystem* PhysicsSystem::current() {
    Installed& i = installed();
    // A later App can sit at the address of one that is gone; it starts with a picker of its own.
    App* a = App::current();
    return a && a == i.app && a->picker() == i.system.get() ? i.system.get() : nullptr;
}

void PhysicsSystem::createBody(Binding& b) {
    GameObject& o = *b.object;
    BodyDesc d;
    d.position = o.transform().position();
    d.rotation = o.transform().rotation();
    d.halfExtents = halfExtentsOf(o, b.collider);
    // The object's address travels with the body, and pick() and the contact loop turn it back
    // into a GameObject.
    d.userData = reinterpret_cast<std::uintptr_t>(&o);
    if (b.collider) {
        d.friction = b.collider->friction;
        d.restitution = b.collider->bounciness;
    }
    if (b.body) {
        d.mass = b.body->mass;
        d.linearDamping = b.body->drag;
        d.angularDamping = b.body->angularDrag;
        d.kinematic = b.body->kinematic_;
        d.useGravity = b.body->useGravity_;
    } else {
        // No RigidBody means a static body, which the world marks by mass 0.
        d.mass = 0;
    }
    b.id = world_->createBody(d);
    // Velocities set or saved while there was no body are handed over here; a kinematic body
    // starts without them.
    if (b.body && !b.body->kinematic_) {
        world_->setLinearVelocity(b.id, b.body->velocity_);
        world_->setAngularVelocity(b.id, b.body->angularVelocity_);
    }
    // Recording the starting pose keeps the next fixedStep() from taking it for a move made by the
    // game.
    b.lastPosition = d.position;
    b.lastRotation = d.rotation;
}

void PhysicsSystem::bind(GameObject& o) {
    auto* body = o.getComponent<RigidBody>();
    auto* collider = o.getComponent<BoxCollider>();
    // The table is added before the checks below because a PlayArea needs neither a RigidBody nor
    // a BoxCollider. Its boxes get no binding; their handles stay in tableBodies_ until the scene
    // unloads.
    if (auto* area = o.getComponent<PlayArea>()) {
        auto ids = addTable(*world_, area->table, reinterpret_cast<std::uintptr_t>(&o));
        tableBodies_.insert(tableBodies_.end(), ids.begin(), ids.end());
    }
    if (!body && !collider)
        return;
    if (bindings_.count(&o))
        return;
    Binding& b = bindings_[&o];
    b.object = &o;
    b.body = body;
    b.collider = collider;
    if (body)
        body->system_ = this;
    if (collider)
        collider->system_ = this;
    // An inactive object is bound without a body; fixedStep() builds one once it is active.
    if (o.activeInHierarchy())
        createBody(b);
}

void PhysicsSystem::sceneLoaded(Scene& scene) {
    scene_ = &scene;
    for (GameObject* o : scene.objects())
        bind(*o);
}

void PhysicsSystem::refresh(Scene& scene) {
    // PlayArea objects are skipped because bind() would add their table a second time.
    for (GameObject* o : scene.objects())
        if (!bindings_.count(o) && !o->getComponent<PlayArea>())
            bind(*o);
}

void PhysicsSystem::sceneUnloading(Scene&) {
    for (auto& [o, b] : bindings_) {
        if (b.body) {
            // A body's last linear velocity is kept in the component, which answers for itself
            // once system_ is null. With no body, the stored value stays.
            b.body->velocity_ = b.id ? world_->linearVelocity(b.id) : b.body->velocity_;
            b.body->system_ = nullptr;
        }
        if (b.collider)
            b.collider->system_ = nullptr;
        world_->destroyBody(b.id);
    }
    bindings_.clear();
    for (BodyId id : tableBodies_)
        world_->destroyBody(id);
    tableBodies_.clear();
    scene_ = nullptr;
}

// Runs from the destructors of RigidBody and BoxCollider. The whole binding goes, body included,
// even if the object's other component lives on; that one is detached first. Returning at once
// matters, since erase() invalidates the iterator.
void PhysicsSystem::forget(const Component* c) {
    for (auto it = bindings_.begin(); it != bindings_.end(); ++it) {
        Binding& b = it->second;
        if (b.body == c || b.collider == c) {
            if (b.body && b.body != c)
                b.body->system_ = nullptr;
            if (b.collider && b.collider != c)
                b.collider->system_ = nullptr;
            world_->destroyBody(b.id);
            bindings_.erase(it);
            return;
        }
    }
}

PhysicsSystem::Binding* PhysicsSystem::bindingOf(const RigidBody* body) {
    for (auto& [o, b] : bindings_)
        if (b.body == body)
            return &b;
    return nullptr;
}

// The result is null both for an unbound object and for a bound one that has no body at the
// moment.
BodyId PhysicsSystem::bodyOf(const GameObject& object) const {
    auto it = bindings_.find(const_cast<GameObject*>(&object));
    return it == bindings_.end() ? BodyId{} : it->second.id;
}

void PhysicsSystem::fixedStep(float dt) {
    // Inactive objects leave the world and come back where their transform then is; a transform moved by
    // the game (a glide carrying a die) moves its body before the step.
    for (auto& [o, b] : bindings_) {
        bool active = o->activeInHierarchy();
        if (!active && b.id) {
            // Saved so that createBody() can give the object the same motion when it becomes
            // active again.
            if (b.body && !b.body->kinematic_) {
                b.body->velocity_ = world_->linearVelocity(b.id);
                b.body->angularVelocity_ = world_->angularVelocity(b.id);
            }
            world_->destroyBody(b.id);
            b.id = {};
            continue;
        }
        if (active && !b.id)
            createBody(b);
        if (!b.id)
            continue;
        Vec3 p = o->transform().position();
        Quat q = o->transform().rotation();
        // Only a pose that differs from the one recorded after the last step is pushed, so a body
        // that the simulation alone moves is not teleported.
        if (!(p == b.lastPosition) || !(q == b.lastRotation))
            world_->setPose(b.id, p, q);
        // Comparing extents each step lets changes of scale or collider size reach an existing
        // body.
        Vec3 h = halfExtentsOf(*o, b.collider);
        if (!(h == world_->halfExtents(b.id)))
            world_->setHalfExtents(b.id, h);
    }

    world_->step(dt);

    for (auto& [o, b] : bindings_) {
        if (!b.id)
            continue;
        // Kinematic and static bodies follow their transforms, so nothing is copied back for them.
        if (b.body && !b.body->kinematic_) {
            o->transform().setPosition(world_->position(b.id));
            o->transform().setRotation(world_->rotation(b.id));
        }
        // Read back from the transform, not from the world, so that rounding in the transform does
        // not look like a move next time.
        b.lastPosition = o->transform().position();
        b.lastRotation = o->transform().rotation();
    }

    // Copied first: a component's handler may change the world.
    std::vector<ContactEvent> events = world_->contacts();
    for (const ContactEvent& e : events) {
        auto* a = reinterpret_cast<GameObject*>(world_->userData(e.a));
        auto* b = reinterpret_cast<GameObject*>(world_->userData(e.b));
        // A body with user data 0 has no object: it receives nothing, and the other side sees a
        // null `other`.
        if (a)
            a->sendCollision({.other = b, .impulse = e.impulse, .point = e.point});
        if (b)
            b->sendCollision({.other = a, .impulse = e.impulse, .point = e.point});
    }
}

GameObject* PhysicsSystem::pick(Scene& scene, const Ray& ray) {
    if (&scene != scene_)
        return nullptr;
    auto hit = world_->rayCast(ray.origin, ray.origin + ray.direction * 1000.0f);
    if (!hit)
        return nullptr;
    auto* o = reinterpret_cast<GameObject*>(world_->userData(hit->body));
    // An object switched off since the last step still has its body, so activity is checked here.
    // Such a hit gives nullptr, not the object behind it.
    return o && o->activeInHierarchy() ? o : nullptr;
}

} // namespace engine
