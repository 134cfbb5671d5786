#pragma once
// Drives the App without a person: loads scenes by name, advances frames at a fixed step, taps widgets
// and 3D objects through the same pointer path as a real press, holds keys, types text and reads back
// state. Tests use it directly; `tambrel --headless --script FILE` runs a script through it.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/app.h"
#include "engine/core/result.h"

namespace engine {

class Runner {
public:
    // A headless App (fixed frame step, screen size).
    explicit Runner(float frameStep = 1.0f / 50, Vec2 screenSize = {1280, 720});
    // Any driver (a window).
    explicit Runner(std::unique_ptr<FrameDriver> driver);

    App& app() { return *app_; }

    Status loadScene(const std::string& name);
    void frames(int n);
    // Frames until `done` holds, at most `maxFrames`; returns whether it held.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 100000);
    // Frames until `seconds` of game time have passed. Fails when the time scale holds game time at 0
    // for ten seconds of real time, which would never end.
    Status waitSeconds(float seconds);
    // Frames until `seconds` of real (unscaled) time have passed, as a person waits: frames go on while the
    // time scale holds game time at 0. The `wait` command of scripts.
    void waitRealSeconds(float seconds);

    // The screen point a tap on this object goes to: the centre of a UI object's rectangle, or the
    // projection of a 3D object's position by the main camera; failing those, the centre of a button of
    // an immediate-mode window with that caption. Fails for an unknown or inactive object.
    Result<Vec2> tapPoint(std::string_view objectName) const;
    Status tap(std::string_view objectName);
    // A press, one frame, a release, one frame. The runner's pointer is a finger: after the release
    // nothing is hovered, so a resting pointer never touches what glides under it later.
    void tapAt(Vec2 screenPoint);
    // A press at `from`, moves to `to` over `seconds` of real frame time, a release.
    void drag(Vec2 from, Vec2 to, float seconds = 0.2f);
    // Holds a key for `seconds` of real frame time (at least one frame).
    void pressKey(Key key, float seconds = 0);
    void type(std::string_view text);

    GameObject* find(std::string_view name) const { return app_->find(name); }
    // The text of the first label on the object or its descendants.
    Result<std::string> labelText(std::string_view objectName) const;

    // Runs a script, one command a line; output (print, state) goes to `out`, errors to the log.
    // Returns 0, or 1 after the first failing line.
    int runScript(std::istream& script, std::ostream& out);

    // The text of the `state` command (the game state as `tambrel-tool save show` prints it). The game
    // installs it; without one, `state` fails.
    static void setStateText(std::function<std::string()> provider);

private:
    Status runLine(const std::string& line, std::ostream& out);
    std::unique_ptr<App> app_;
};

// The entry point of the tambrel executable: options, log file, data folder, then a script run or the
// game in a window. `--headless --script FILE [--data-dir DIR] [--frame-step S] [--screen WxH]`.
int runMain(int argc, char** argv);

// The window mode, once its driver exists, registers a factory here.
using WindowDriverFactory = std::function<std::unique_ptr<FrameDriver>(Vec2 screenSize)>;
void setWindowDriverFactory(WindowDriverFactory factory);

// The first scene of a run without a script.
inline constexpr const char* kStartScene = "hlMenu";

} // namespace engine
