/*
 * Drives an App by text commands or by options, in place of or together with a player. runMain
 * carries a whole run: it checks the outside conditions, opens the folder, log and driver, then
 * builds a Runner and either plays a script or lets the App loop until it quits. runScript hands
 * its lines to runLine, which finds the command in a table and calls the matching Runner method.
 * Those methods push events into the App's Input and then step frames, because a pushed event
 * takes effect only when a frame processes it. The state provider and the window factory are
 * shared by the whole process and have to be set before the command or run that uses them.
 */
#include "engine/app/runner.h"

#include "engine/app/notice.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/platform/platform.h"
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace engine {

namespace {
// Empty until setStateText fills it, which the "state" command tests before calling. As a
// function-local static it exists from its first use, whatever the order in which other files
// initialise.
std::function<std::string()>& stateText() {
    static std::function<std::string()> f;
    return f;
}
WindowDriverFactory& windowFactory() {
    static WindowDriverFactory f;
    return f;
}

// The whole word has to be a finite number: "1e3" gives 1000, while "12px", "nan" and an empty
// word fail. On failure `out` may already have been written ("12px" leaves 12), so callers look at
// it only after true.
bool parseNumber(std::string_view text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Splits at white space, with no quoting: an object name that contains a space becomes several
// words and fails the word count of "tap" or "print".
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}
} // namespace

Runner::Runner(float frameStep, Vec2 screenSize)
    : app_(std::make_unique<App>(std::make_unique<HeadlessDriver>(frameStep, screenSize))) {}

Runner::Runner(std::unique_ptr<FrameDriver> driver) : app_(std::make_unique<App>(std::move(driver))) {}

// Replaces the provider for the whole process, not for this Runner alone; it stays in force after
// the Runner is gone, so what it captures must live as long.
void Runner::setStateText(std::function<std::string()> provider) {
    stateText() = std::move(provider);
}

Status Runner::loadScene(const std::string& name) {
    return app_->loadSceneNow(name);
}

// Stops early once the run is over; zero or a negative count steps nothing.
void Runner::frames(int n) {
    for (int i = 0; i < n && app_->frame(); ++i) {
    }
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame. With maxFrames 3 there are at most three frames and four tests. If the
// application quits meanwhile, the answer is whatever the condition says then.
bool Runner::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        if (!app_->frame()) {
            return done();
        }
    }
    return done();
}

// Waits in game time, which a time scale of 0 stops. `t` refers to the App's live clock, so each
// frame moves the values that the loop compares.
Status Runner::waitSeconds(float seconds) {
    const Time& t = app_->time();
    double target = t.time + static_cast<double>(seconds);
    double stalledSince = t.unscaledTime;
    double lastGameTime = t.time;
    // The small tolerance keeps rounding in the summed frame steps from costing an extra frame.
    while (t.time + 1e-5 < target) {
        if (!app_->frame()) {
            // Quitting during the wait counts as success: the script then finds the application
            // finished and skips its remaining commands.
            return {};
        }
        // Any progress of game time restarts the stall clock, so a slow time scale is waited out
        // and only ten unscaled seconds without progress give up.
        if (t.time > lastGameTime) {
            lastGameTime = t.time;
            stalledSince = t.unscaledTime;
        } else if (t.unscaledTime - stalledSince > 10.0) {
            return Error{"game time stands still (time scale 0): the wait would never end"};
        }
    }
    return {};
}

// Measured in unscaled time, which goes on while the game is paused, so unlike waitSeconds it
// needs no check for a stall.
void Runner::waitRealSeconds(float seconds) {
    const Time& t = app_->time();
    const double target = t.unscaledTime + static_cast<double>(seconds);
    while (t.unscaledTime + 1e-5 < target) {
        if (!app_->frame()) {
            return;
        }
    }
}

// Finds the pixel to press for a name, trying scene objects first and then the captions of
// immediate-mode buttons. Those captions come from the last GUI pass, so a frame must have drawn
// the button before it can be found; of several with the same caption the first one is taken.
Result<Vec2> Runner::tapPoint(std::string_view objectName) const {
    GameObject* o = app_->find(objectName);
    if (!o) {
        // A button of an immediate-mode window, by its caption in the last GUI pass.
        for (const auto& item : gui::lastPass()) {
            if (item.kind == gui::DrawnItem::Kind::Button && item.text == objectName) {
                return item.rect.center();
            }
        }
        return Error{"no active object \"" + std::string(objectName) + "\""};
    }
    // A UI object already has a rectangle on the screen; anything else has to be projected through
    // the main camera.
    if (const RectTransform* r = o->rectTransform()) {
        return r->screenRect().center();
    }
    Camera* camera = app_->scene() ? Camera::main(*app_->scene()) : nullptr;
    if (!camera) {
        return Error{"no camera to find \"" + std::string(objectName) + "\" on the screen"};
    }
    Vec3 p = camera->worldToScreenPoint(o->transform().position(), app_->screenSize());
    // The depth is zero or negative for a point that is not in front of the camera, and its x and
    // y would then name a meaningless pixel.
    if (p.z <= 0) {
        return Error{"object \"" + std::string(objectName) + "\" is behind the camera"};
    }
    return Vec2{p.x, p.y};
}

Status Runner::tap(std::string_view objectName) {
    auto p = tapPoint(objectName);
    if (!p) {
        return Error{p.error()};
    }
    tapAt(*p);
    return {};
}

// The pointer arrives before it presses, and the release waits for a second frame, so that one
// whole frame sees the pointer held down. A tap therefore takes two frames.
void Runner::tapAt(Vec2 p) {
    Input& in = app_->input();
    in.push(InputEvent::pointerMove(p, true));
    in.push(InputEvent::pointerDown(p, true));
    app_->frame();
    in.push(InputEvent::pointerUp(p, true));
    app_->frame();
}

// Presses at `from`, moves in a straight line by elapsed unscaled time, and releases at `to`. At
// 0.02 s a frame, a drag of 0.2 s makes about ten moves, with k going 0, 0.1, 0.2 and so on.
void Runner::drag(Vec2 from, Vec2 to, float seconds) {
    Input& in = app_->input();
    in.push(InputEvent::pointerMove(from, true));
    in.push(InputEvent::pointerDown(from, true));
    app_->frame();
    double start = app_->time().unscaledTime;
    // With a duration of zero the loop is skipped, which also keeps the division below from
    // dividing by zero; the pointer then jumps straight to the end.
    while (seconds > 0) {
        float k = static_cast<float>((app_->time().unscaledTime - start) / seconds);
        if (k >= 1) {
            break;
        }
        in.push(InputEvent::pointerMove(lerp(from, to, k), true));
        if (!app_->frame()) {
            return;
        }
    }
    // The loop stops before it reaches k = 1, so the exact end point is sent here, in a frame of
    // its own before the release.
    in.push(InputEvent::pointerMove(to, true));
    app_->frame();
    in.push(InputEvent::pointerUp(to, true));
    app_->frame();
}

// Holds the key for at least the frame that delivers the press, even when `seconds` is 0; the
// release goes into a later frame.
void Runner::pressKey(Key key, float seconds) {
    Input& in = app_->input();
    in.push(InputEvent::keyDown(key));
    app_->frame();
    double start = app_->time().unscaledTime;
    // The tolerance absorbs rounding: five steps of 0.02f add up to slightly less than 0.1f, and
    // without it a hold of 0.1 s would take a sixth frame.
    while (app_->time().unscaledTime - start + 1e-6 < seconds) {
        if (!app_->frame()) {
            return;
        }
    }
    in.push(InputEvent::keyUp(key));
    app_->frame();
}

// The text travels as a single event, so all of it arrives in one frame.
void Runner::type(std::string_view text) {
    app_->input().push(InputEvent::textInput(text));
    app_->frame();
}

// The label may sit on a child, as with a button's caption, so the object's children are searched
// too.
Result<std::string> Runner::labelText(std::string_view objectName) const {
    GameObject* o = app_->find(objectName);
    if (!o) {
        return Error{"no active object \"" + std::string(objectName) + "\""};
    }
    Label* label = o->getComponentInChildren<Label>();
    if (!label) {
        return Error{"object \"" + std::string(objectName) + "\" has no text label"};
    }
    return label->text;
}

// Gives the text of a UI or labelled object, and position and size on the screen for a 3D one. A
// name that is not found also goes to labelText, which words the error.
Result<std::string> Runner::describeObject(std::string_view objectName) const {
    GameObject* o = app_->find(objectName);
    if (!o || o->rectTransform() || o->getComponentInChildren<Label>()) {
        return labelText(objectName);
    }
    Camera* camera = app_->scene() ? Camera::main(*app_->scene()) : nullptr;
    if (!camera) {
        return Error{"no camera to find \"" + std::string(objectName) + "\" on the screen"};
    }
    // The object's unit box (meshes are modelled one unit across and scaled by the object) projected on the
    // screen: its centre and the extent of its eight corners.
    const Vec2 screen = app_->screenSize();
    const Transform& t = o->transform();
    const Vec3 centre = camera->worldToScreenPoint(t.position(), screen);
    if (centre.z <= 0) {
        return Error{"object \"" + std::string(objectName) + "\" is behind the camera"};
    }
    // Half of the world scale is the distance from the centre to each face of a box one unit
    // across.
    const Vec3 half = t.lossyScale() * 0.5f;
    float minX = centre.x, maxX = centre.x, minY = centre.y, maxY = centre.y;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of `corner` picks a side on one axis: 5 is binary 101, so +x, -y, +z. Counting
        // from 0 to 7 visits all eight corners.
        Vec3 offset{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                    corner & 4 ? half.z : -half.z};
        // The offset is scaled first and then rotated, so a turned object is measured by the
        // extent of its turned box.
        Vec3 p = camera->worldToScreenPoint(t.position() + t.rotation() * offset, screen);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    auto whole = [](float v) { return std::to_string(static_cast<long>(std::lround(v))); };
    // For example "Cube x=640 y=360 w=80 h=80" for extents 600.2 to 680.4 across and 320 to 400
    // down; the values are rounded to whole pixels.
    std::string text = std::string(objectName) + " x=" + whole(centre.x) + " y=" + whole(centre.y) +
                       " w=" + whole(maxX - minX) + " h=" + whole(maxY - minY);
    // Components add what they have to say about themselves after the geometry; an empty
    // description leaves no stray space.
    for (const auto& c : o->components()) {
        if (std::string more = c->describe(); !more.empty()) {
            text += " " + more;
        }
    }
    return text;
}

// Runs one command. The line must hold at least one word, because w[0] is read unchecked;
// runScript skips blank lines before it calls this.
Status Runner::runLine(const std::string& line, std::ostream& out) {
    const std::vector<std::string> w = words(line);
    // A command's line and words, and where it writes.
    struct Line {
        // References into the running runLine call: a Line must not outlive it.
        Runner& runner;
        const std::string& text;
        const std::vector<std::string>& w;
        std::ostream& out;
        // Word i as a number.
        bool number(std::size_t i, float& v) const { return i < w.size() && parseNumber(w[i], v); }
    };
    // Runs the command, or says nothing (no value) when its words do not fit its usage.
    using Run = std::optional<Status> (*)(const Line&);
    struct Command {
        std::string_view name;
        std::string_view usage;
        Run run;
    };
    // The lambdas capture nothing, so they convert to plain function pointers and the table can be
    // constexpr. A new command needs only an entry here; its usage text is what a wrong call is
    // answered with.
    static constexpr Command commands[] = {
        {"scene", "scene NAME",
         [](const Line& l) -> std::optional<Status> {
             if (l.w.size() != 2) {
                 return std::nullopt;
             }
             return l.runner.loadScene(l.w[1]);
         }},
        {"tap", "tap NAME",
         [](const Line& l) -> std::optional<Status> {
             if (l.w.size() != 2) {
                 return std::nullopt;
             }
             return l.runner.tap(l.w[1]);
         }},
        {"tapat", "tapat X Y",
         [](const Line& l) -> std::optional<Status> {
             float x, y;
             if (l.w.size() != 3 || !l.number(1, x) || !l.number(2, y)) {
                 return std::nullopt;
             }
             l.runner.tapAt({x, y});
             return Status{};
         }},
        {"drag", "drag X1 Y1 X2 Y2 [SECONDS]",
         [](const Line& l) -> std::optional<Status> {
             float x1, y1, x2, y2, s = 0.2f;
             // The duration is optional and stays at 0.2 s when left out; a negative one is
             // answered with the usage.
             if ((l.w.size() != 5 && l.w.size() != 6) || !l.number(1, x1) || !l.number(2, y1) ||
                 !l.number(3, x2) || !l.number(4, y2) || (l.w.size() == 6 && (!l.number(5, s) || s < 0))) {
                 return std::nullopt;
             }
             l.runner.drag({x1, y1}, {x2, y2}, s);
             return Status{};
         }},
        {"key", "key NAME [SECONDS]",
         [](const Line& l) -> std::optional<Status> {
             float s = 0;
             if ((l.w.size() != 2 && l.w.size() != 3) || (l.w.size() == 3 && (!l.number(2, s) || s < 0))) {
                 return std::nullopt;
             }
             Key key = keyFromName(l.w[1]);
             // The words fit the usage but the name is wrong, so this reports an error of its own
             // instead of the usage.
             if (key == Key::Unknown) {
                 return Status(Error{"unknown key \"" + l.w[1] + "\""});
             }
             l.runner.pressKey(key, s);
             return Status{};
         }},
        {"type", "type TEXT",
         [](const Line& l) -> std::optional<Status> {
             // The rest of the line after one separator, spaces and all.
             auto at = l.text.find("type");
             // Taken from the raw line, since the split words have lost their spacing. With two
             // spaces after the command, one is the separator and the other is typed.
             std::string text = l.text.substr(at + 4);
             if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
                 text.erase(0, 1);
             }
             l.runner.type(text);
             return Status{};
         }},
        {"wait", "wait SECONDS",
         [](const Line& l) -> std::optional<Status> {
             float s;
             if (l.w.size() != 2 || !l.number(1, s) || s < 0) {
                 return std::nullopt;
             }
             // Unscaled seconds, so a script can wait through a paused game.
             l.runner.waitRealSeconds(s);
             return Status{};
         }},
        {"frames", "frames N",
         [](const Line& l) -> std::optional<Status> {
             int n = 0;
             const bool two = l.w.size() == 2;
             // This runs before the word count is tested, hence the null pointers: an empty range
             // makes from_chars report an error instead of reading a word that is not there.
             auto [end, ec] = std::from_chars(two ? l.w[1].data() : nullptr,
                                              two ? l.w[1].data() + l.w[1].size() : nullptr, n);
             // The end pointer must reach the end of the word, so "2.5" is refused rather than
             // read as 2.
             if (!two || ec != std::errc() || end != l.w[1].data() + l.w[1].size() || n < 0) {
                 return std::nullopt;
             }
             l.runner.frames(n);
             return Status{};
         }},
        {"screenshot", "screenshot FILE",
         [](const Line& l) -> std::optional<Status> {
             if (l.w.size() != 2) {
                 return std::nullopt;
             }
             std::string error;
             FrameDriver& driver = l.runner.app_->driver();
             if (!driver.screenshot(l.w[1], error)) {
                 // A headless run only logs that there is no picture, so the same script passes
                 // with and without a window; with a window the failure stops the script.
                 if (driver.headless()) {
                     logInfo("screenshot " + l.w[1] + " skipped: " + error);
                     return Status{};
                 }
                 return Status(Error{"screenshot " + l.w[1] + ": " + error});
             }
             return Status{};
         }},
        {"print", "print NAME",
         [](const Line& l) -> std::optional<Status> {
             if (l.w.size() != 2) {
                 return std::nullopt;
             }
             auto text = l.runner.describeObject(l.w[1]);
             if (!text) {
                 return Status(Error{text.error()});
             }
             l.out << *text << '\n';
             return Status{};
         }},
        {"state", "state",
         [](const Line& l) -> std::optional<Status> {
             if (l.w.size() != 1) {
                 return std::nullopt;
             }
             if (!stateText()) {
                 return Status(Error{"no game state in this program"});
             }
             // Written exactly as the provider returns it, with no newline added.
             l.out << stateText()();
             return Status{};
         }},
    };

    const Line l{*this, line, w, out};
    for (const Command& c : commands) {
        if (c.name == w[0]) {
            // No value means that the words did not fit; a value, success or error, is the
            // command's own answer.
            if (std::optional<Status> done = c.run(l)) {
                return *done;
            }
            return Error{"usage: " + std::string(c.usage)};
        }
    }
    return Error{"unknown command \"" + w[0] + "\""};
}

// Returns 0 at the end of the script or when the application quits before it, and 1 at the first
// command that fails; nothing after that line runs.
int Runner::runScript(std::istream& script, std::ostream& out) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Blank lines and comments count too, so the number in a message matches the line in the
        // file.
        ++number;
        // getline leaves the carriage return of a file with Windows line ends, which would
        // otherwise end up in the text of "type".
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        // Tested after blank lines and comments are skipped, so a script whose last command quits
        // does not log skipped lines for a trailing comment.
        if (app_->finished()) {
            logInfo("script line " + std::to_string(number) +
                    ": the application has quit; the rest is skipped");
            return 0;
        }
        Status s = runLine(line.substr(first), out);
        // Flushed after each command, so that a reader of the pipe sees the answer at once and a
        // failed write shows up at the line that caused it.
        out.flush();
        // Output that cannot be written (a closed pipe) is a failure of the run, not a reason to die
        // unsaved: the script stops here and the application quits as at its end.
        if (s && !out) {
            s = Error{"cannot write the output"};
        }
        if (!s) {
            logError("script line " + std::to_string(number) + ": " + s.error());
            return 1;
        }
    }
    return 0;
}

void setWindowDriverFactory(WindowDriverFactory factory) {
    windowFactory() = std::move(factory);
}

// Answers the command lines that need no run. A value is the exit status to end with: 1 for
// options that could not be parsed, 0 after help or version; no value means that the run should go
// on. With both options given, the usage comes first.
std::optional<int> answerInfoOptions(const Result<Options>& parsed, bool windowOptions, std::ostream& out,
                                     std::ostream& err) {
    if (!parsed) {
        err << "tambrel: " << parsed.error() << "\n" << usageText(windowOptions);
        return 1;
    }
    if (!parsed->help && !parsed->version) {
        return std::nullopt;
    }
    if (parsed->help) {
        out << usageText(windowOptions);
    }
    if (parsed->version) {
        out << "tambrel " << platform::versionText() << "\n";
    }
    return 0;
}

// Returns the exit status of the process: 1 when the run cannot start or its script fails,
// otherwise the status the application ends with. `prepare` runs once the folder is locked and the
// log opened, before the driver and the App exist.
int runMain(const Options& options, const std::function<void()>& prepare) {
    // A signal from now on ends the run through its quit (and save), however early it comes.
    quitOnTerminationSignals();
    const bool window = !options.headless;
    if (window && !windowFactory()) {
        std::cerr << "tambrel: this build has no window; run with --headless --script FILE\n";
        return 1;
    }
    // Everything a run needs from outside is checked before the data folder and the log exist.
    std::ifstream script;
    if (!options.script.empty()) {
        script.open(options.script);
        if (!script) {
            logError("cannot read the script " + options.script);
            return 1;
        }
    }
    // Has to come before findDataFolder, so that the folder asked for is the one looked up, locked
    // and logged to.
    if (options.dataDir) {
        platform::setDataFolder(*options.dataDir);
    }
    if (auto folder = platform::findDataFolder(); !folder) {
        logError(folder.error());
        return 1;
    }
    // Before anything reads or cleans the folder: a second run must not even load the first one's data.
    const platform::FolderLockResult lock = platform::lockDataFolder();
    std::string logFile = platform::dataPath("tambrel.log");
    // A missing log file is reported but does not stop the run.
    if (!openLogFile(logFile)) {
        logError("cannot open the log file " + logFile);
    }
    logInfo("tambrel " + platform::versionText() + ", data folder " + platform::dataFolder());
    // InUse and Broken refuse the run; Unavailable is logged and the run goes on without the lock.
    const bool refused =
        lock.state == platform::FolderLock::InUse || lock.state == platform::FolderLock::Broken;
    if (refused || lock.state == platform::FolderLock::Unavailable) {
        logError(lock.message);
    }
    // A person watches a window run without a script: they read what went wrong there, not in a log.
    const bool watched = window && options.script.empty();
    // No App exists yet, so the setting is kept aside and the App takes it over as it begins.
    showNotices(watched);
    if (refused && !watched) {
        closeLogFile();
        return 1;
    }
    // Skipped for a refused run, which must leave the folder's data alone.
    if (!refused && prepare) {
        prepare();
    }

    std::unique_ptr<FrameDriver> driver;
    if (!window) {
        driver = std::make_unique<HeadlessDriver>(options.frameStep, options.screen);
    } else {
        driver = windowFactory()(options.screen);
        if (!driver) {
            logError("the window could not be opened");
            closeLogFile();
            return 1;
        }
    }

    Runner runner(std::move(driver));
    if (refused) {
        // No game starts on data that another run holds: the window shows why, with quit only.
        std::string text = lock.message;
        // The message also serves as a log line, so it is capitalised for the window. The cast
        // matters: toupper is undefined for a negative char.
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        tellPlayer("Tambrel cannot start", text + ".", NoticeButton::Quit);
        // Runs with no scene loaded until the notice's button or the window ends it; the status is
        // 1 however it ends.
        runner.app().run();
        closeLogFile();
        return 1;
    }
    const std::string firstScene = options.scene.empty() ? kStartScene : options.scene;
    int status = 0;
    if (!options.script.empty()) {
        // A script starts where a player does, at the main menu (or the scene named), until it opens
        // another scene.
        if (Status s = runner.loadScene(firstScene); !s) {
            closeLogFile();
            return 1;
        }
        status = runner.runScript(script, std::cout);
        // The end of a script closes the application as a person would: the components hear of it.
        if (!runner.app().finished()) {
            runner.app().quit();
            // quit takes effect at the end of a frame, so one more frame is needed for the
            // components to hear of it and save.
            runner.app().frame();
        }
        // A save that failed at quit fails the run; a run ended by a signal says so as a shell does.
        if (status == 0) {
            // A script that failed keeps its 1; the application's own status counts only after a
            // script without errors.
            status = runner.app().exitStatus();
        }
        if (status == 0 && terminationSignal() != 0) {
            // The shell convention of 128 plus the signal number: SIGTERM, 15, gives 143.
            status = 128 + terminationSignal();
        }
    } else {
        if (Status s = runner.loadScene(firstScene); !s) {
            closeLogFile();
            return 1;
        }
        status = runner.app().run();
    }
    closeLogFile();
    return status;
}

} // namespace engine
