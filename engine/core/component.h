#pragma once
// The base of everything that sits on a game object: the engine's own parts (labels, buttons, cameras,
// sound sources) and the game's controllers. A component can also live on its own, with no object and no
// scene, which is how the game's records are unit-tested.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// Counts the changes that can leave a component waiting for its start(): a component attached, a component
// enabled, an object activated. The app loop looks for components to start only after it has changed, so
// a frame of a scene where nothing changed does not walk every component once more.
inline unsigned long long startEpoch = 0;
} // namespace detail

class GameObject;
class Transform;
class ComponentSettings;

// A collision reported by physics to every component of both objects.
struct Collision {
    GameObject* other = nullptr; // valid during the call only
    float impulse = 0;           // N·s applied at the new contact; a harder hit gives more
    Vec3 point{};                // world coordinates
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // nullptr for a component that lives on its own.
    GameObject* gameObject() const { return object_; }
    // The transform of its object; only for components on an object.
    Transform& transform() const;

    // A disabled component gets no hooks (and a disabled label or image is not drawn).
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) {
        if (on && !enabled_) {
            ++detail::startEpoch;
        }
        enabled_ = on;
    }
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Hooks, all called on the main thread. start() runs once, before the first update() of any component
    // of the scene; a component added or activated later starts before its own first update().
    virtual void start() {}
    virtual void update() {}
    // The immediate-mode GUI pass (engine/gui/gui.h), once per frame after the updates and sequences.
    virtual void onGui() {}
    virtual void onApplicationQuit() {}
    virtual void onCollision(const Collision&) {}
    // Every frame while the pointer is over this object's collider (and not over a UI widget).
    virtual void onPointerHover() {}
    // When the pointer is pressed over this object's collider.
    virtual void onPointerDown() {}

    // Reads this component's settings from the scene file (see ComponentSettings).
    virtual void configure(ComponentSettings&) {}

    // A few words on this component's state for a script's `print` of its object ("state=waiting"); empty
    // for a component that has nothing to tell.
    virtual std::string describe() const { return {}; }

    // Takes ownership of a started sequence; it is resumed each frame its wait is over and ends at the
    // latest with this component.
    void startSequence(Sequence sequence);
    std::size_t runningSequences() const { return sequences_.size(); }

    // Named operations that scene files bind controls to: onClick="ovladanie.hodKockami" calls the
    // action "hodKockami" of a component on the object "ovladanie".
    void exposeAction(std::string name, std::function<void()> action);
    bool invokeAction(std::string_view name);
    bool hasAction(std::string_view name) const;

    // Wraps `f` so that it does nothing once this component is gone.
    std::function<void()> guard(std::function<void()> f) const;

    const Lifetime& lifetime() const { return lifetime_; }
    // The name this component's type was registered under, or "" when created in code.
    const std::string& typeName() const { return typeName_; }

    // Engine internals: the app loop's view of a component.
    bool started() const { return started_; }
    void markStarted() { started_ = true; }
    void advanceSequences();

private:
    friend class GameObject;
    friend std::unique_ptr<Component> createComponent(std::string_view typeName);

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    std::list<Sequence> sequences_;
    std::vector<std::pair<std::string, std::function<void()>>> actions_;
    std::string typeName_;
    Lifetime lifetime_;
};

// Component types known to scene files, by the element name the file uses.
using ComponentFactory = std::function<std::unique_ptr<Component>()>;
void registerComponentFactory(std::string typeName, ComponentFactory factory);
bool isComponentTypeRegistered(std::string_view typeName);
// nullptr for an unknown type name.
std::unique_ptr<Component> createComponent(std::string_view typeName);

template <class T> void registerComponentType(std::string typeName) {
    registerComponentFactory(std::move(typeName), [] { return std::make_unique<T>(); });
}

// For a static registration next to the component: `static engine::ComponentRegistrar<Die> reg("Die");`.
// The app links the game's libraries whole so that these run.
template <class T> struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* typeName) { registerComponentType<T>(typeName); }
};

} // namespace engine
