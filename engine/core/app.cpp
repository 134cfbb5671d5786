/*
 * Runs the application frame by frame. frame() advances the clock, dispatches input, runs posted
 * callbacks, starts and steps components, does the GUI pass and presents; only then does
 * endOfFrame() quit or swap the scene. While a frame or a swap is running, inFrame_ makes
 * setScene() park its scene, so the objects being walked are not destroyed under the loop. Other
 * threads hand work over through post(), whose list has its own lock.
 */
#include "engine/core/app.h"

#include <algorithm>
#include <cassert>
#include <csignal>
#include <cstring>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/gui/gui.h"
#include "engine/ui/ui_system.h"

namespace engine {

void registerEngineComponents();

namespace {
App*& currentApp() {
    static App* app = nullptr;
    return app;
}

// Calls `f` for every component of every object of the scene that passes `objectTest`. Indices, not
// iterators: a hook may add objects and components, which are then visited in the same pass.
template <class ObjectTest, class F>
void forEachComponent(Scene& scene, ObjectTest objectTest, F f) {
    const auto& objects = scene.objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* o = objects[i];
        if (!objectTest(*o)) {
            continue;
        }
        const auto& components = o->components();
        for (std::size_t j = 0; j < components.size(); ++j) {
            f(*components[j]);
        }
    }
}

bool active(const GameObject& o) { return o.activeInHierarchy(); }
bool anyObject(const GameObject&) { return true; }
} // namespace

App::App(std::unique_ptr<FrameDriver> driver) : driver_(std::move(driver)) {
    registerEngineComponents();
    // Apps form a stack: the one current until now comes back when this one is destroyed, so
    // nested Apps must be destroyed in reverse order of creation.
    previous_ = currentApp();
    currentApp() = this;
    time() = Time{};
    defaultPicker_ = std::make_unique<BoxPicker>();
    picker_ = defaultPicker_.get();
    lastScreenSize_ = driver_->screenSize();
}

// The scene is destroyed while currentApp() is still this App, so component destructors can still
// call app(). Systems are not owned: each must outlive the App or be taken out with
// removeSystem(), because it is called here.
App::~App() {
    if (scene_) {
        for (System* s : systems_) {
            s->sceneUnloading(*scene_);
        }
    }
    ui::reset();
    scene_.reset();
    currentApp() = previous_;
}

App* App::current() { return currentApp(); }
namespace {
volatile std::sig_atomic_t caughtSignal = 0;

// A signal handler can interrupt almost anything, so this one only stores a flag and leaves
// logging and quitting to frame(). Nothing clears the flag: terminationSignal() goes on returning
// the last signal caught.
extern "C" void noteTerminationSignal(int signal) {
    caughtSignal = signal;
}
} // namespace

void quitOnTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = noteTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes (the save's) go on where they were.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int terminationSignal() {
    return caughtSignal;
}

App& app() {
    assert(currentApp() && "no App is running");
    return *currentApp();
}
bool hasApp() { return currentApp() != nullptr; }
GameObject* find(std::string_view name) { return hasApp() ? app().find(name) : nullptr; }
Vec2 screenSize() { return hasApp() ? app().screenSize() : Vec2{1280, 720}; }

Time& App::time() { return engine::time(); }

// Only records the name. endOfFrame() reads the file, and if that fails it logs the error and the
// current scene stays. The later request wins, so a scene parked by setScene() is dropped.
void App::loadScene(std::string name) {
    pendingBuilt_.reset();
    pendingScene_ = std::move(name);
}

// During a frame, success means that the file was loaded, not that its scene is current yet, since
// setScene() then parks it. A failed load leaves the running scene in place.
Status App::loadSceneNow(const std::string& name) {
    auto loaded = loadSceneFile(name, screenSize());
    if (!loaded) {
        logError(loaded.error());
        return Error{loaded.error()};
    }
    setScene(std::move(*loaded));
    return {};
}

void App::setScene(std::unique_ptr<Scene> scene) {
    ui::fitCanvases(*scene, screenSize());
    if (inFrame_) {
        pendingScene_.clear();
        pendingBuilt_ = std::move(scene);
        return;
    }
    replaceScene(std::move(scene));
}

GameObject* App::find(std::string_view name) const { return scene_ ? scene_->find(name) : nullptr; }

void App::quit() { quitRequested_ = true; }

void App::addSystem(System* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
        systems_.push_back(system);
    }
}

void App::removeSystem(System* system) { std::erase(systems_, system); }

void App::post(std::function<void()> f) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(f));
}

void App::post(const Component& owner, std::function<void()> f) { post(owner.guard(std::move(f))); }

bool App::frame() {
    if (finished_) {
        return false;
    }
    inFrame_ = true;
    Time& t = time();
    float dt = driver_->frameSeconds();
    t.unscaledDeltaTime = dt;
    // With a timeScale of 0.5, a frame of 0.02 s adds 0.01 to time but 0.02 to unscaledTime.
    t.deltaTime = dt * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    ++t.frameCount;

    // A quit requested here does not cut the frame short: the remaining phases run and
    // endOfFrame() acts on it.
    if (!driver_->pollEvents(input_)) {
        quit();
    }
    if (int signal = terminationSignal(); signal != 0 && !quitRequested_) {
        logInfo(std::string("quitting on signal ") + std::to_string(signal) + " (" + strsignal(signal) + ")");
        quit();
    }
    Vec2 size = driver_->screenSize();
    if (scene_ && !(size == lastScreenSize_)) {
        ui::fitCanvases(*scene_, size);
    }
    lastScreenSize_ = size;

    processInput();
    drainPosted();
    startPending();
    fixedSteps();
    updateComponents();
    advanceSequences();
    guiPass();
    driver_->present(*this);
    endOfFrame();
    inFrame_ = false;
    return !finished_;
}

int App::run() {
    while (frame()) {
    }
    return 0;
}

void App::processInput() {
    input_.beginFrame();
    if (!input_.hasQueued() && !scene_) {
        return;
    }
    std::vector<InputEvent> events = input_.takeQueued();
    for (const InputEvent& e : events) {
        input_.apply(e);
        if (!scene_) {
            continue;
        }
        bool pointer = e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp ||
                       e.type == InputEvent::Type::PointerMove;
        // A modal window takes the pointer; it reads the pointer's state in the GUI pass.
        if (pointer && gui::modalActive()) {
            continue;
        }
        if (ui::handleEvent(*scene_, e)) {
            continue;
        }
        if (e.type == InputEvent::Type::PointerDown && picker_) {
            if (Camera* camera = Camera::main(*scene_)) {
                if (GameObject* hit = picker_->pick(*scene_, camera->screenPointToRay(e.position, screenSize()))) {
                    // A hook may destroy the object it is called on, so the Ref is tested before
                    // the object's component list is read again.
                    Ref<GameObject> target(hit);
                    const auto& components = hit->components();
                    for (std::size_t j = 0; target && j < components.size(); ++j) {
                        if (components[j]->enabled()) {
                            components[j]->onPointerDown();
                        }
                    }
                }
            }
        }
    }
    // Hover: every frame while the pointer is over a 3D object and not over the UI.
    hovered_ = {};
    if (scene_ && picker_ && input_.pointerPresent() && !gui::modalActive() &&
        !ui::overUi(*scene_, input_.pointerPosition())) {
        if (Camera* camera = Camera::main(*scene_)) {
            if (GameObject* hit = picker_->pick(*scene_, camera->screenPointToRay(input_.pointerPosition(), screenSize()))) {
                hovered_ = Ref<GameObject>(hit);
                const auto& components = hit->components();
                for (std::size_t j = 0; hovered_ && j < components.size(); ++j) {
                    if (components[j]->enabled()) {
                        components[j]->onPointerHover();
                    }
                }
            }
        }
    }
}

void App::drainPosted() {
    std::vector<std::function<void()>> batch;
    {
        // The lock covers only the swap. Callbacks run without it, so they may call post()
        // themselves; what they add waits for the next frame.
        std::lock_guard lock(postedMutex_);
        batch.swap(posted_);
    }
    for (auto& f : batch) {
        f();
    }
}

// Repeats because one pass misses an object listed before the one that activates it. If object 1
// activates object 0, round 0 starts object 1, round 1 starts object 0 and round 2 finds nothing.
// The limit ends a chain of starts that keeps causing more; the rest waits for the next frame.
void App::startPending() {
    if (!scene_) {
        return;
    }
    // A start() may activate objects or add components; those start in the same pass.
    for (int round = 0; round < 8; ++round) {
        bool any = false;
        forEachComponent(*scene_, active, [&](Component& c) {
            if (!c.started() && c.enabled()) {
                c.markStarted();
                any = true;
                c.start();
            }
        });
        if (!any) {
            break;
        }
    }
}

void App::fixedSteps() {
    if (systems_.empty()) {
        return;
    }
    const Time& t = time();
    // The remainder carries over: with a step of 0.02, a frame of 0.05 runs two steps and keeps
    // 0.01. With no systems registered, no time is saved up.
    fixedAccumulator_ += t.deltaTime;
    // Floats summed: a hair below a whole step still counts as one.
    while (fixedAccumulator_ + 1e-6 >= t.fixedDeltaTime) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        for (std::size_t i = 0; i < systems_.size(); ++i) {
            systems_[i]->fixedStep(t.fixedDeltaTime);
        }
    }
}

void App::updateComponents() {
    if (!scene_) {
        return;
    }
    forEachComponent(*scene_, active, [](Component& c) {
        // A component added during this pass is visited but not started yet, so its first update()
        // comes in the next frame, after its start().
        if (c.enabled() && c.started()) {
            c.update();
        }
    });
}

void App::advanceSequences() {
    if (!scene_) {
        return;
    }
    // Disabled components and inactive objects are included: switching an object off does not
    // pause its sequences.
    forEachComponent(*scene_, anyObject, [](Component& c) {
        if (c.runningSequences() > 0) {
            c.advanceSequences();
        }
    });
}

void App::guiPass() {
    gui::beginPass(screenSize(), time().unscaledDeltaTime, input_.pointerPosition(), input_.pointerHeld());
    if (scene_) {
        forEachComponent(*scene_, active, [](Component& c) {
            if (c.enabled() && c.started()) {
                c.onGui();
            }
        });
    }
    gui::endPass();
}

void App::deliverQuit() {
    if (!scene_) {
        return;
    }
    forEachComponent(*scene_, active, [](Component& c) {
        if (c.enabled()) {
            c.onApplicationQuit();
        }
    });
}

void App::endOfFrame() {
    // Quitting comes first, so a scene requested in the same frame is not loaded.
    if (quitRequested_) {
        deliverQuit();
        finished_ = true;
        return;
    }
    if (pendingBuilt_) {
        replaceScene(std::move(pendingBuilt_));
        return;
    }
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        // Emptied before replaceScene() runs any hook, so a loadScene() called from one survives
        // until the end of the next frame.
        pendingScene_.clear();
        auto loaded = loadSceneFile(name, screenSize());
        if (!loaded) {
            logError(loaded.error());
            return;
        }
        replaceScene(std::move(*loaded));
    }
}

void App::replaceScene(std::unique_ptr<Scene> next) {
    // Hooks run below (destructors, start) may ask for another scene: that one waits for a frame's end.
    bool wasInFrame = inFrame_;
    inFrame_ = true;
    if (scene_) {
        for (System* s : systems_) {
            s->sceneUnloading(*scene_);
        }
    }
    ui::reset();
    hovered_ = {};
    // The old scene goes first: its components end, and with them their sequences and bound callbacks.
    scene_.reset();
    scene_ = std::move(next);
    fixedAccumulator_ = 0;
    // Components start before the systems hear of the scene, so sceneLoaded() sees what their
    // start() set up.
    startPending();
    for (System* s : systems_) {
        s->sceneLoaded(*scene_);
    }
    inFrame_ = wasInFrame;
}

} // namespace engine
