#pragma once
// Drives the App without a person: loads scenes by name, advances frames at a fixed step, taps widgets
// and 3D objects through the same pointer path as a real press, holds keys, types text and reads back
// state. Tests use it directly; `tambrel --headless --script FILE` runs a script through it.

#include "engine/app/app.h"
#include "engine/core/options.h"
#include "engine/core/result.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
    // What `print NAME` writes: a label's text as labelText; for a 3D object its name, the screen point of
    // its centre and the pixel size of its unit box on the screen ("kocka1 x=640 y=335 w=66 h=64"), and
    // what its components tell of their state (a die: "state=settled face=3").
    Result<std::string> describeObject(std::string_view objectName) const;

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

// Answers what the command line asks before anything else of a run happens (no data folder, no log file): a
// line that failed to parse is refused with its error and the usage on `err`, and the run ends with 1;
// --help prints the usage and --version the version, each to `out`, and the run ends with 0. Nothing (the
// run goes on) otherwise.
std::optional<int> answerInfoOptions(const Result<Options>& parsed, bool windowOptions, std::ostream& out,
                                     std::ostream& err);

// The entry point of the tambrel executable once its command line is checked: data folder, its lock, log
// file, then `prepare` (the game's own start: its services and saved data, which only a run that holds the
// folder may touch), then a script run or the game in a window, starting at options.scene or the main
// menu. `--headless --script FILE [--data-dir DIR] [--frame-step S] [--screen WxH]`.
// SIGTERM, SIGINT, SIGHUP and SIGQUIT quit as closing the window does; SIGPIPE, SIGUSR1 and SIGUSR2 are
// ignored. A script run exits with 1 when the save at quit failed and with 128 + N after signal N; a
// window run without a script exits with 0 either way. A run that finds its data folder in use by another
// run, or no data folder at all, says so and exits with 1 without starting the game (a window run shows
// the message in the window first, until the player closes it).
int runMain(const Options& options, const std::function<void()>& prepare = {});
// The window mode, once its driver exists, registers a factory here.
using WindowDriverFactory = std::function<std::unique_ptr<FrameDriver>(Vec2 screenSize)>;
void setWindowDriverFactory(WindowDriverFactory factory);

// The first scene of a run without a script.
inline constexpr const char* kStartScene = "hlMenu";

} // namespace engine
