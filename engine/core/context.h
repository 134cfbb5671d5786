#pragma once
// The running app as the parts below the app loop see it (the scene model, input, the UI widgets, the
// immediate-mode GUI, the platform): its scene, screen, clock, a quit request and the state it keeps for
// them. The app loop (engine/app) is its one implementation, and makes itself the running one while it
// lives; so these parts ask the app for what they need without depending on the loop that drives them.

#include "engine/core/math.h"
#include "engine/core/time.h"

#include <cstddef>
#include <memory>
#include <string_view>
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
        // Each kind of state has a slot of its own, numbered once per process, so that finding it (several
        // times a frame) is one index rather than a search over the types.
        static const std::size_t slot = nextSlot();
        if (slot < slots_.size() && slots_[slot]) {
            return *static_cast<T*>(slots_[slot]);
        }
        return make<T>(slot);
    }

protected:
    // Becomes the running one; the one running before comes back with leave() or the destructor.
    AppContext();
    virtual ~AppContext();
    // Gives the place back to the one running before, so that nothing destroyed after it finds this one.
    void leave();

private:
    static std::size_t nextSlot();
    // Apart from the lookup, which parts of the engine make every frame: that stays short.
    template <class T> [[gnu::noinline]] T& make(std::size_t slot) {
        std::shared_ptr<T> object = std::make_shared<T>();
        if (slots_.size() <= slot) {
            slots_.resize(slot + 1, nullptr);
        }
        slots_[slot] = object.get();
        owned_.push_back(std::move(object));
        return *static_cast<T*>(slots_[slot]);
    }

    Time time_;
    AppContext* previous_ = nullptr;
    bool left_ = false;
    // Made in this order and destroyed with the app; slots_ finds them.
    std::vector<std::shared_ptr<void>> owned_;
    std::vector<void*> slots_;
};

bool hasApp();
// An active object of the running scene by name, or nullptr.
GameObject* find(std::string_view name);
// Screen size of the running app, or 1280×720 without one.
Vec2 screenSize();

} // namespace engine
