/*
 * Implements what components share: sequences resumed by the app loop, named actions, guarded
 * callbacks, and a registry that creates components by type name. Factories must be registered
 * before createComponent() is asked for their type; an unknown name gives nullptr.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <cassert>
#include <map>

namespace engine {

Component::~Component() {
    // Sequences may refer to this component's members: end them while those still exist.
    sequences_.clear();
}

Transform& Component::transform() const {
    assert(object_ && "transform() of a component that is on no object");
    return object_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

// A sequence that is already done is dropped, so runningSequences() counts only those with work
// left when they were added.
void Component::startSequence(Sequence sequence) {
    if (!sequence.done()) {
        sequences_.push_back(std::move(sequence));
    }
}

void Component::advanceSequences() {
    // A resumed sequence may start others on this component; they are appended and, having just run to
    // their first wait, are not due before the next frame.
    for (auto it = sequences_.begin(); it != sequences_.end();) {
        // The std::list matters here: a push_back from inside advance() leaves `it` valid, which a
        // vector would not guarantee.
        if (it->advance()) {
            it = sequences_.erase(it);
        } else {
            ++it;
        }
    }
}

void Component::exposeAction(std::string name, std::function<void()> action) {
    for (auto& a : actions_) {
        if (a.first == name) {
            a.second = std::move(action);
            return;
        }
    }
    actions_.emplace_back(std::move(name), std::move(action));
}

bool Component::invokeAction(std::string_view name) {
    for (auto& a : actions_) {
        if (a.first == name) {
            auto f = a.second; // the action may replace itself
            f();
            return true;
        }
    }
    return false;
}

bool Component::hasAction(std::string_view name) const {
    for (const auto& a : actions_) {
        if (a.first == name) {
            return true;
        }
    }
    return false;
}

// The callback holds the lifetime token, not the component, and looks at it when called. The check
// does not hold off a destructor on another thread, so call the result on the thread that destroys
// components.
std::function<void()> Component::guard(std::function<void()> f) const {
    return [alive = lifetime_.token(), f = std::move(f)] {
        if (*alive) {
            f();
        }
    };
}

namespace {
// A function-local static exists from its first use, so static ComponentRegistrar objects can
// register before main() in whatever order they are initialized. std::less<> allows lookup by
// string_view without building a string.
std::map<std::string, ComponentFactory, std::less<>>& registry() {
    static std::map<std::string, ComponentFactory, std::less<>> r;
    return r;
}
} // namespace

void registerComponentFactory(std::string typeName, ComponentFactory factory) {
    // Registering a name again replaces its earlier factory.
    registry()[std::move(typeName)] = std::move(factory);
}

bool isComponentTypeRegistered(std::string_view typeName) {
    return registry().find(typeName) != registry().end();
}

std::unique_ptr<Component> createComponent(std::string_view typeName) {
    auto it = registry().find(typeName);
    if (it == registry().end()) {
        return nullptr;
    }
    auto c = it->second();
    if (c) {
        c->typeName_ = it->first;
    }
    return c;
}

} // namespace engine
