#include "engine/render/window_main.h"

#include <iostream>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/runner.h"
#include "engine/core/scene_loader.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/platform.h"
#include "engine/render/window.h"
#include "engine/render/window_driver.h"

namespace engine {

int windowMain(int argc, char** argv) {
    // Scene files name the physics components; this also links their registration in.
    ensurePhysics();
    WindowDriverOptions options;
    std::string scene;
    Vec2 screen{1280, 720};
    std::vector<char*> rest{argv[0]};
    bool headless = false;
    auto number = [](const char* s, int& out) {
        try {
            std::size_t used = 0;
            out = std::stoi(s, &used);
            return used == std::string(s).size();
        } catch (...) {
            return false;
        }
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--offscreen") {
            options.offscreen = true;
        } else if (a == "--fullscreen") {
            options.fullscreen = true;
        } else if (a == "--screenshot" && hasValue) {
            options.screenshotPath = argv[++i];
        } else if (a == "--frames" && hasValue && number(argv[i + 1], options.screenshotFrames) &&
                   options.screenshotFrames > 0) {
            ++i;
        } else if (a == "--quality" && hasValue && number(argv[i + 1], options.qualityLevel) &&
                   options.qualityLevel >= 0 && options.qualityLevel <= 6) {
            ++i;
        } else if (a == "--scene" && hasValue) {
            scene = argv[++i];
        } else if (a == "--title" && hasValue) {
            options.title = argv[++i];
        } else if (a == "--frames" || a == "--quality" || a == "--screenshot" || a == "--scene" || a == "--title") {
            std::cerr << "tambrel: bad value for " << a << "\n";
            return 1;
        } else {
            if (a == "--headless") headless = true;
            if (a == "--screen" && hasValue) {
                std::string v = argv[i + 1];
                auto x = v.find('x');
                int w = 0, h = 0;
                if (x != std::string::npos && number(v.substr(0, x).c_str(), w) && number(v.substr(x + 1).c_str(), h))
                    screen = {static_cast<float>(w), static_cast<float>(h)};
            }
            rest.push_back(argv[i]);
        }
    }
    if (!options.screenshotPath.empty() && options.screenshotFrames == 0) {
        std::cerr << "tambrel: --screenshot FILE needs --frames N\n";
        return 1;
    }
    if (!headless && !options.offscreen && Window::noDisplay())
        logInfo("window: no display (DISPLAY and WAYLAND_DISPLAY are unset), rendering offscreen");
    useWindowDriver(options);

    if (scene.empty() || headless) {
        rest.push_back(nullptr);
        return runMain(static_cast<int>(rest.size()) - 1, rest.data());
    }
    // A named scene in the window: the runner's start, with another first scene.
    std::string dataDir;
    for (std::size_t i = 1; i + 1 < rest.size(); ++i)
        if (std::string(rest[i]) == "--data-dir") dataDir = rest[i + 1];
    if (!dataDir.empty()) platform::setDataFolder(dataDir);
    std::string logFile = platform::dataPath("tambrel.log");
    if (!openLogFile(logFile)) logError("cannot open the log file " + logFile);
    logInfo("tambrel " + platform::versionText() + ", data folder " + platform::dataFolder());
    options.size = screen;
    options.textureHints = sceneTextureHints(scene);
    quitOnTerminationSignals();
    auto driver = WindowDriver::create(options);
    if (!driver) {
        logError("the window could not be opened");
        return 1;
    }
    Runner runner(std::move(driver));
    if (Status st = runner.loadScene(scene); !st) {
        logError(st.error());
        return 1;
    }
    int status = runner.app().run();
    closeLogFile();
    return status;
}

} // namespace engine
