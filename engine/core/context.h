#pragma once
// The running app as the parts below the app loop see it (the scene model, input, the UI widgets, the
// immediate-mode GUI, the platform): its scene, screen, clock, a quit request and the state it keeps for
// them. The app loop (engine/app) is its one implementation, and makes itself the running one while it
// lives; so these parts ask the app for what they need without depending on the loop that drives them.

#include "engine/core/math.h"
#include "engine/core/time.h"

#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;
class Scene;

class AppContext {
public:
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The running one, or nullptr.
    static AppContext* current();

    virtual Scene* scene() const = 0;
    virtual Vec2 screenSize() const = 0;
    // Ends the run at the end of this frame.
    virtual void quit() = 0;

    // The clock of this run; it begins at zero with the app.
    Time& time() { return time_; }
    // An active object of the running scene by name, or nullptr.
    GameObject* find(std::string_view name) const;

    // State of a part of the engine that lives exactly as long as this app (the input, the UI's pressed
    // and focused widgets): made at its first use, destroyed with the app, so that a new run starts
    // without any of the last one's.
    template <class T> T& owned() {
        for (const Owned& o : owned_) {
            // T's own type first: one of an unnamed namespace then differs from every other at once, where
            // the other way round a named type's entry would compare the two names character by character.
            if (std::type_index(typeid(T)) == o.type) {
                return *static_cast<T*>(o.object.get());
            }
        }
        return make<T>();
    }

protected:
    // Becomes the running one; the one running before comes back with leave() or the destructor.
    AppContext();
    virtual ~AppContext();
    // Gives the place back to the one running before, so that nothing destroyed after it finds this one.
    void leave();

private:
    // Apart from the lookup, which parts of the engine make every frame: that stays a short loop.
    template <class T> [[gnu::noinline]] T& make() {
        owned_.push_back({typeid(T), std::make_shared<T>()});
        return *static_cast<T*>(owned_.back().object.get());
    }

    struct Owned {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    Time time_;
    AppContext* previous_ = nullptr;
    bool left_ = false;
    std::vector<Owned> owned_;
};

bool hasApp();
// An active object of the running scene by name, or nullptr.
GameObject* find(std::string_view name);
// Screen size of the running app, or 1280×720 without one.
Vec2 screenSize();

} // namespace engine
