#pragma once
// A reference that knows when its target is gone. Objects and components carry a lifetime token; a Ref
// holds the token and gives nullptr once the target has been destroyed, so a late callback never reaches
// a dead component.

#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Lifetime {
public:
    Lifetime() : alive_(std::make_shared<bool>(true)) {}
    ~Lifetime() { *alive_ = false; }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    std::shared_ptr<const bool> token() const { return alive_; }

private:
    std::shared_ptr<bool> alive_;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* target) : target_(target), alive_(target ? target->lifetime().token() : nullptr) {}

    // nullptr when empty or when the target has been destroyed.
    T* get() const { return alive_ && *alive_ ? target_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* target_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

// Wraps `f` so that a call made after `owner` has ended does nothing: the callbacks of requests that are
// answered later (game services, advertising) are bound to the object that asked, and an answer that comes
// after it is gone is dropped. `whileAlive<bool>(lifetime(), [this](bool ok) { ... })`.
template <class... Args, class F> std::function<void(Args...)> whileAlive(const Lifetime& owner, F f) {
    return [alive = owner.token(), f = std::move(f)](Args... args) {
        if (*alive) {
            f(std::forward<Args>(args)...);
        }
    };
}

} // namespace engine
