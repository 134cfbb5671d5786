#pragma once
// Connects the scene's physics components to a PhysicsWorld: builds a body for every object with a RigidBody
// or BoxCollider when a scene loads, keeps bodies and transforms in step around each fixed step, delivers the
// step's new contacts to both objects' components, and picks objects under the pointer by ray.

#include "engine/app/app.h"
#include "engine/input/picker.h"
#include "engine/physics/physics_world.h"

#include <map>
#include <memory>
#include <optional>

namespace engine {

class BoxCollider;
class RigidBody;
class PlayArea;

class PhysicsSystem final : public System, public Picker {
public:
    explicit PhysicsSystem(std::unique_ptr<PhysicsWorld> world = makeBulletWorld());
    ~PhysicsSystem() override;

    // Adds a system with this world to the App (replacing one put there before) and makes it the App's
    // picker. Tests pass a ScriptedWorld.
    static PhysicsSystem& install(App& app, std::unique_ptr<PhysicsWorld> world = makeBulletWorld());
    // The system of the running App, or nullptr.
    static PhysicsSystem* current();

    PhysicsWorld& world() { return *world_; }

    void fixedStep(float dt) override;
    void sceneLoaded(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;
    GameObject* pick(Scene& scene, const Ray& ray) override;

    // The body of an object, if it has one now.
    BodyId bodyOf(const GameObject& object) const;
    // Builds bodies for objects of the scene that have none yet (objects added after the load).
    void refresh(Scene& scene);

private:
    friend class RigidBody;
    friend class BoxCollider;

    struct Binding {
        GameObject* object = nullptr;
        RigidBody* body = nullptr;
        BoxCollider* collider = nullptr;
        BodyId id{};
        Vec3 lastPosition{};
        Quat lastRotation{};
    };
    void bind(GameObject& object);
    void createBody(Binding& b);
    void forget(const Component* component);
    Binding* bindingOf(const RigidBody* body);

    std::unique_ptr<PhysicsWorld> world_;
    std::map<GameObject*, Binding> bindings_;
    std::vector<BodyId> tableBodies_;
    Scene* scene_ = nullptr;
};

} // namespace engine
