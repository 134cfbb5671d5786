#pragma once
// The app loop and the facade that components reach the engine through. One main thread; per frame:
//   1. the driver's events and injected input: keys, widget presses, pointer presses on 3D objects, hover
//   2. callbacks posted from elsewhere (game services, ads), in order
//   3. start() of every component not started yet
//   4. fixed physics steps of 1/50 s of game time (Systems), each delivering its collisions
//   5. update() of every active component, then the timed sequences that are due
//   6. the immediate-mode GUI pass (onGui)
//   7. the driver draws
//   8. at the end of the frame: a requested scene load, or quitting
// A component that is gone is never called back: iteration skips it and posted callbacks bound to it
// check its lifetime.

#include "engine/app/frame_driver.h"
#include "engine/core/context.h"
#include "engine/core/resources.h"
#include "engine/core/result.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/picker.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;

// A subsystem the loop drives (the physics world). All hooks run on the main thread.
class System {
public:
    virtual ~System() = default;
    // One fixed step of `dt` game seconds.
    virtual void fixedStep(float dt) { (void)dt; }
    // The scene has been built and its components started.
    virtual void sceneLoaded(Scene&) {}
    // The scene is about to be destroyed.
    virtual void sceneUnloading(Scene&) {}
};

// What a run is given besides its driver.
struct AppOptions {
    // The roots of this run's resources, in force from the App's start to its end, when the roots in force
    // before come back; none: the run uses the roots in force around it. A driver made before its App (a
    // window's, which starts decoding textures and the font as it opens) sees the roots in force then: a
    // run in a window with roots of its own opens a ResourceRootsScope around both instead.
    std::vector<std::string> resourceRoots;
};

class App : public AppContext {
public:
    explicit App(std::unique_ptr<FrameDriver> driver = std::make_unique<HeadlessDriver>(),
                 AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The App that is running, or nullptr.
    static App* current();

    // Replaces the running scene with "scenes/<name>" at the end of this frame. A scene that fails to load
    // logs one error and the running scene stays.
    void loadScene(std::string name);
    // Loads at once when called between frames (runners, tests); the error says what is wrong. Called
    // during a frame, it checks the file at once and replaces the scene at the end of the frame, so that
    // nothing is destroyed under the loop.
    Status loadSceneNow(const std::string& name);
    // Installs an already built scene (tests that build scenes in code) and starts its components; during
    // a frame, at the end of it.
    void setScene(std::unique_ptr<Scene> scene);
    Scene* scene() const override { return scene_.get(); }

    Input& input() { return input_; }
    Vec2 screenSize() const override { return driver_->screenSize(); }
    FrameDriver& driver() { return *driver_; }

    // Ends the run at the end of this frame; every component of the scene hears onApplicationQuit first.
    void quit() override;
    bool quitRequested() const { return quitRequested_; }
    bool finished() const { return finished_; }

    // The exit status for runs that report one (scripts, headless): a component that fails at quit (a save
    // that could not be written) sets a non-zero one. A window run logs the failure and ends as usual.
    void setExitStatus(int status) { exitStatus_ = status; }
    int exitStatus() const { return exitStatus_; }

    void setPicker(Picker* picker) { picker_ = picker; }
    Picker* picker() const { return picker_; }
    // The object the pointer was over at this frame (3D), or nullptr.
    GameObject* hoveredObject() const { return hovered_.get(); }

    void addSystem(System* system);
    void removeSystem(System* system);

    // Runs `f` on the main thread at the start of the next frame. Safe to call from any thread.
    void post(std::function<void()> f);
    // The same, dropped if `owner` is gone by then.
    void post(const Component& owner, std::function<void()> f);

    // One frame. Returns false once the run is over (after quit).
    bool frame();
    // Frames until quit; returns the exit status.
    int run();

private:
    void processInput();
    // The active 3D objects with a tap area, and the object a press or hover at `point` goes to: the one
    // the pointer's ray hits, or, when that has no tap area, the tap area that holds the point.
    std::vector<GameObject*> tapTargets() const;
    GameObject* pickAt(Camera& camera, Vec2 point, const std::vector<GameObject*>& targets);
    void drainPosted();
    void startPending();
    void fixedSteps();
    void updateComponents();
    void advanceSequences();
    void guiPass();
    void endOfFrame();
    void replaceScene(std::unique_ptr<Scene> next);
    void deliverQuit();

    // First, so that everything the run holds is gone before its roots end.
    std::optional<ResourceRootsScope> resourceRoots_;
    std::unique_ptr<FrameDriver> driver_;
    // The input lives as state that the App owns, so that engine::input() reaches it from below the loop.
    Input& input_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    std::unique_ptr<Scene> pendingBuilt_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool finished_ = false;
    int exitStatus_ = 0;
    double fixedAccumulator_ = 0;
    // The start epoch and scene of the last start pass that found nothing to start.
    unsigned long long startEpoch_ = ~0ull;
    const Scene* startScene_ = nullptr;
    Picker* picker_ = nullptr;
    std::unique_ptr<Picker> defaultPicker_;
    Ref<GameObject> hovered_;
    std::vector<System*> systems_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    Vec2 lastScreenSize_{};
};

// From now on SIGTERM, SIGINT, SIGHUP and SIGQUIT end the run through App::quit, so that the components
// hear onApplicationQuit (the game saves) as when the window is closed. The handler only notes the signal;
// the next frame quits. A further signal while quitting, during the save, changes nothing. SIGPIPE,
// SIGUSR1 and SIGUSR2 are ignored: a write to a closed pipe fails as that write's error.
void quitOnTerminationSignals();
// The signal that asked the run to end, or 0.
int terminationSignal();

// The running App; only valid while one exists. hasApp, find and screenSize come with engine/core/context.h.
App& app();

} // namespace engine
