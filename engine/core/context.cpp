/*
 * Keeps track of the running AppContext and answers global lookups through it, with fallbacks when
 * there is none. Contexts nest: each remembers the one before it and restores it in leave().
 */
#include "engine/core/context.h"

#include "engine/core/scene.h"

#include <atomic>

namespace engine {

namespace {
AppContext*& running() {
    static AppContext* context = nullptr;
    return context;
}
} // namespace

AppContext::AppContext() : previous_(running()) {
    running() = this;
}

AppContext::~AppContext() {
    leave();
}

void AppContext::leave() {
    // Acts once, so a destructor that follows an explicit leave() cannot overwrite a context
    // entered in between.
    if (!left_) {
        running() = previous_;
        left_ = true;
    }
}

std::size_t AppContext::nextSlot() {
    // Atomic, so threads asking at once get different numbers, counted from 0.
    static std::atomic<std::size_t> next{0};
    return next++;
}

AppContext* AppContext::current() {
    return running();
}

GameObject* AppContext::find(std::string_view name) const {
    Scene* s = scene();
    return s ? s->find(name) : nullptr;
}

bool hasApp() {
    return running() != nullptr;
}

GameObject* find(std::string_view name) {
    return hasApp() ? running()->find(name) : nullptr;
}

Vec2 screenSize() {
    return hasApp() ? running()->screenSize() : Vec2{1280, 720};
}

Time& time() {
    if (AppContext* a = AppContext::current()) {
        return a->time();
    }
    // Components tested without an app wait on a clock of their own.
    static Time noApp;
    return noApp;
}

} // namespace engine
