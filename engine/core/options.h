#pragma once
// The tambrel executable's command line, read once at the start of a run: the entry point checks the whole
// line before anything of the run exists (no data folder, no log file), and every mode (scripts, the
// window, --help and --version) takes its options from here.

#include "engine/core/math.h"
#include "engine/core/result.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Options {
    bool help = false;
    bool version = false;

    // Every mode.
    bool headless = false;
    std::string script;                 // empty: no script
    std::optional<std::string> dataDir; // --data-dir, never empty
    float frameStep = 1.0f / 50;        // headless seconds a frame
    Vec2 screen{1280, 720};

    // The window mode's.
    bool offscreen = false;
    bool fullscreen = false;
    std::string screenshotPath; // with screenshotFrames
    int screenshotFrames = 0;   // quit after this frame (0: run until closed)
    std::optional<int> quality;
    std::string scene; // the first scene, when not the main menu
    std::optional<std::string> title;
};

// The bounds the values are held to: a step or a screen outside them would stall or starve the loop.
inline constexpr float kMinFrameStep = 0.0001f, kMaxFrameStep = 1.0f;
inline constexpr int kMinScreenSide = 16, kMaxScreenSide = 16384;
inline constexpr int kMaxQuality = 6;
inline constexpr int kMaxFrames = 10'000'000;

// The options of `args` (without the program's name). `windowOptions` admits the window mode's. The error
// is one line without the program's name: an unknown option, an option without its value, a value out of
// its range or a combination that cannot run. --help and --version do not stop the check.
Result<Options> parseOptions(const std::vector<std::string>& args, bool windowOptions);
Result<Options> parseOptions(int argc, char** argv, bool windowOptions);

// The executable's usage, with the window mode's options when it has them.
std::string usageText(bool windowOptions);

} // namespace engine
