#include "engine/app/app.h"

#include "engine/app/notice.h"
#include "engine/app/scene_loader.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void registerEngineComponents();

namespace {
// Calls `f` for every component of every object of the scene that passes `objectTest`. Indices, not
// iterators: a hook may add objects and components, which are then visited in the same pass.
template <class ObjectTest, class F> void forEachComponent(Scene& scene, ObjectTest objectTest, F f) {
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

bool active(const GameObject& o) {
    return o.activeInHierarchy();
}
bool anyObject(const GameObject&) {
    return true;
}
} // namespace

App::App(std::unique_ptr<FrameDriver> driver, AppOptions options)
    : driver_(std::move(driver)), input_(owned<Input>()) {
    if (!options.resourceRoots.empty()) {
        resourceRoots_.emplace(std::move(options.resourceRoots));
    }
    registerEngineComponents();
    defaultPicker_ = std::make_unique<BoxPicker>();
    picker_ = defaultPicker_.get();
    lastScreenSize_ = driver_->screenSize();
    takeNoticesToldBefore();
}

App::~App() {
    if (scene_) {
        for (System* s : systems_) {
            s->sceneUnloading(*scene_);
        }
    }
    ui::reset();
    scene_.reset();
    leave();
}

App* App::current() {
    // The App is the only kind of AppContext.
    return static_cast<App*>(AppContext::current());
}
namespace {
volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void noteTerminationSignal(int signal) {
    caughtSignal = signal;
}

extern "C" void ignoreSignal(int) {}
} // namespace

void quitOnTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = noteTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes (the save's) go on where they were.
    action.sa_flags = SA_RESTART;
    // SIGHUP comes when the terminal closes, SIGQUIT from Ctrl+\: both mean "stop", and a stop saves.
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        sigaction(signal, &action, nullptr);
    }
    // A write to a closed pipe (a script's output read by a program that has gone) fails as an error
    // of that write instead of killing the game unsaved. The user signals mean nothing to the game, and
    // their default would end it unsaved. A handler that does nothing rather than SIG_IGN: programs the
    // game starts (the link opener) get the usual defaults back, as an ignored signal would stay ignored.
    struct sigaction ignore {};
    ignore.sa_handler = ignoreSignal;
    sigemptyset(&ignore.sa_mask);
    ignore.sa_flags = SA_RESTART;
    for (int signal : {SIGPIPE, SIGUSR1, SIGUSR2}) {
        sigaction(signal, &ignore, nullptr);
    }
}

int terminationSignal() {
    return caughtSignal;
}

App& app() {
    assert(App::current() && "no App is running");
    return *App::current();
}

void App::loadScene(std::string name) {
    pendingBuilt_.reset();
    pendingScene_ = std::move(name);
}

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

void App::quit() {
    quitRequested_ = true;
}

void App::addSystem(System* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
        systems_.push_back(system);
    }
}

void App::removeSystem(System* system) {
    std::erase(systems_, system);
}

void App::post(std::function<void()> f) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(f));
}

void App::post(const Component& owner, std::function<void()> f) {
    post(owner.guard(std::move(f)));
}

bool App::frame() {
    if (finished_) {
        return false;
    }
    inFrame_ = true;
    Time& t = time();
    float dt = driver_->frameSeconds();
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    ++t.frameCount;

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
#ifdef __EMSCRIPTEN__
    // A page may not block: the browser calls each frame, and this call never returns (the stack stays as
    // it is for the frames).
    emscripten_set_main_loop_arg(
        [](void* self) {
            if (!static_cast<App*>(self)->frame()) {
                emscripten_cancel_main_loop();
                // The page saves its storage and says that the game is saved: a page cannot close itself.
                EM_ASM({
                    if (Module.tambrelFinished)
                        Module.tambrelFinished();
                });
            }
        },
        this, 0, 1);
#endif
    while (frame()) {
    }
    return exitStatus_;
}

void App::processInput() {
    input_.beginFrame();
    if (!input_.hasQueued() && !scene_) {
        return;
    }
    std::vector<InputEvent> events = input_.takeQueued();
    for (const InputEvent& e : events) {
        // The back key closes the topmost screen of a service or of advertising first, as a phone's does;
        // the scene sees that press neither as held nor as pressed.
        if (e.type == InputEvent::Type::KeyDown && e.key == Key::Escape && gui::backToOverlays()) {
            continue;
        }
        input_.apply(e);
        if (!scene_) {
            continue;
        }
        bool pointer = e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp ||
                       e.type == InputEvent::Type::PointerMove;
        if (pointer) {
            gui::queuePointer(input_.pointerPosition(), input_.pointerHeld());
        }
        // A modal window takes the pointer; it reads the pointer's state in the GUI pass.
        if (pointer && gui::modalActive()) {
            continue;
        }
        if (ui::handleEvent(*scene_, e)) {
            continue;
        }
        if (e.type == InputEvent::Type::PointerDown && picker_) {
            if (Camera* camera = Camera::main(*scene_)) {
                if (GameObject* hit = pickAt(*camera, e.position, tapTargets())) {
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
    const std::vector<Vec2>& path = input_.pointerPath();
    const float dt = time().unscaledDeltaTime;
    input_.setPointerVelocity(path.size() >= 2 && dt > 0 ? (path.back() - path.front()) * (1.0f / dt)
                                                         : Vec2{});

    // Hover: every frame, each 3D object that the pointer was over during the frame and not over the UI,
    // once, in the order the pointer met them. A quick swipe moves many pixels between two events, so the
    // segments between the frame's points are walked, not only the points.
    hovered_ = {};
    if (scene_ && picker_ && input_.pointerPresent() && !gui::modalActive()) {
        if (Camera* camera = Camera::main(*scene_)) {
            const std::vector<GameObject*> targets = tapTargets();
            std::vector<Ref<GameObject>> crossed;
            auto visit = [&](Vec2 p) {
                if (ui::overUi(*scene_, p)) {
                    return;
                }
                GameObject* hit = pickAt(*camera, p, targets);
                if (hit && std::none_of(crossed.begin(), crossed.end(),
                                        [&](const Ref<GameObject>& r) { return r.get() == hit; })) {
                    crossed.emplace_back(hit);
                }
            };
            std::vector<Vec2> points = path;
            if (points.empty()) {
                points.push_back(input_.pointerPosition());
            }
            float length = 0;
            for (std::size_t i = 1; i < points.size(); ++i) {
                length += (points[i] - points[i - 1]).magnitude();
            }
            // A few pixels apart, well under a tap target; a very long path is walked in at most 256 steps.
            const float step = std::max(4.0f, length / 256.0f);
            visit(points.front());
            for (std::size_t i = 1; i < points.size(); ++i) {
                const Vec2 a = points[i - 1], b = points[i];
                const int n = std::max(1, static_cast<int>(std::ceil((b - a).magnitude() / step)));
                for (int k = 1; k <= n; ++k) {
                    visit(lerp(a, b, static_cast<float>(k) / static_cast<float>(n)));
                }
            }
            const Vec2 last = points.back();
            if (!ui::overUi(*scene_, last)) {
                hovered_ = Ref<GameObject>(pickAt(*camera, last, targets));
            }
            for (const Ref<GameObject>& target : crossed) {
                if (!target) {
                    continue;
                }
                const auto& components = target->components();
                for (std::size_t j = 0; target && j < components.size(); ++j) {
                    if (components[j]->enabled()) {
                        components[j]->onPointerHover();
                    }
                }
            }
        }
    }
}

std::vector<GameObject*> App::tapTargets() const {
    std::vector<GameObject*> out;
    if (scene_) {
        for (GameObject* o : scene_->objects()) {
            auto* area = o->getComponent<TapArea>();
            if (area && area->enabled() && o->activeInHierarchy() && !o->rectTransform()) {
                out.push_back(o);
            }
        }
    }
    return out;
}

GameObject* App::pickAt(Camera& camera, Vec2 point, const std::vector<GameObject*>& targets) {
    const Vec2 screen = screenSize();
    GameObject* hit = picker_->pick(*scene_, camera.screenPointToRay(point, screen));
    if (hit && hit->getComponent<TapArea>()) {
        return hit;
    }
    // A small object is hit through its tap area: the nearest centre whose square holds the point.
    const float dp = pixelsPerDp(screen);
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (GameObject* o : targets) {
        const Vec3 c = camera.worldToScreenPoint(o->transform().position(), screen);
        const float half = 0.5f * o->getComponent<TapArea>()->size * dp;
        const float dx = std::fabs(point.x - c.x), dy = std::fabs(point.y - c.y);
        if (c.z > 0 && dx <= half && dy <= half && dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = o;
        }
    }
    return nearest ? nearest : hit;
}

void App::drainPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(postedMutex_);
        batch.swap(posted_);
    }
    for (auto& f : batch) {
        f();
    }
}

void App::startPending() {
    if (!scene_) {
        return;
    }
    if (startEpoch_ == detail::startEpoch && startScene_ == scene_.get()) {
        return; // nothing was attached, enabled or activated since a pass found nothing to start
    }
    // A start() may activate objects or add components; those start in the same pass.
    for (int round = 0; round < 8; ++round) {
        const unsigned long long epoch = detail::startEpoch;
        bool any = false;
        forEachComponent(*scene_, active, [&](Component& c) {
            if (!c.started() && c.enabled()) {
                c.markStarted();
                any = true;
                c.start();
            }
        });
        if (!any) {
            startEpoch_ = epoch;
            startScene_ = scene_.get();
            break;
        }
    }
}

void App::fixedSteps() {
    if (systems_.empty()) {
        return;
    }
    const Time& t = time();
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
        if (c.enabled() && c.started()) {
            c.update();
        }
    });
}

void App::advanceSequences() {
    if (!scene_) {
        return;
    }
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
    startPending();
    for (System* s : systems_) {
        s->sceneLoaded(*scene_);
    }
    inFrame_ = wasInFrame;
}

} // namespace engine
