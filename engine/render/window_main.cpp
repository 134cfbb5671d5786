#include "engine/render/window_main.h"

#include "engine/app/runner.h"
#include "engine/app/scene_loader.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/window.h"
#include "engine/render/window_driver.h"

namespace engine {

int windowMain(const Options& options, const std::function<void()>& prepare) {
    // Scene files name the physics components; this also links their registration in.
    ensurePhysics();
    WindowDriverOptions window;
    window.offscreen = options.offscreen;
    window.fullscreen = options.fullscreen;
    window.screenshotPath = options.screenshotPath;
    window.screenshotFrames = options.screenshotFrames;
    if (options.quality) {
        window.qualityLevel = *options.quality;
    }
    if (options.title) {
        window.title = *options.title;
    }
    // A scene opened by name has its textures decoded while the window opens, as the menu's are.
    if (!options.scene.empty() && !options.headless) {
        window.textureHints = sceneTextureHints(options.scene);
    }
    if (!options.headless && !options.offscreen && Window::noDisplay()) {
        logInfo("window: no display (DISPLAY and WAYLAND_DISPLAY are unset), rendering offscreen");
    }
    useWindowDriver(window);
    return runMain(options, prepare);
}

} // namespace engine
