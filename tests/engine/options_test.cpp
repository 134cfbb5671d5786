// The executable's command line, read once: every value is held to its range (a step of 1e30 would
// send the fixed-step loop into an endless loop, "nan" bounds nothing), no empty name stands for a
// default, and a refused line is refused whole, before any mode runs.

#include "engine/app/runner.h"
#include "engine/core/options.h"
#include "engine/platform/platform.h"

#include <gtest/gtest.h>
#include <sstream>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace options_test {

using namespace engine;

namespace {
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) {
        out.push_back(w == "''" ? "" : w);
    }
    return out;
}
} // namespace

TEST(Options, ValuesOutOfTheirRangeAndMissingOrEmptyValuesAreRefused) {
    struct Case {
        const char* line;
        const char* error; // a part of the one line of refusal
    };
    const Case cases[] = {
        {"--bogus", "unknown option \"--bogus\""},
        {"--data-dir", "option --data-dir needs a value"},
        {"--headless --script s --data-dir", "option --data-dir needs a value"},
        {"--data-dir ''", "bad value \"\" for --data-dir"},
        {"--headless --script ''", "bad value \"\" for --script"},
        {"--headless --script s --frame-step 1e30", "bad value \"1e30\" for --frame-step"},
        {"--headless --script s --frame-step nan", "for --frame-step"},
        {"--headless --script s --frame-step inf", "for --frame-step"},
        {"--headless --script s --frame-step 0", "for --frame-step"},
        {"--headless --script s --frame-step -0.02", "for --frame-step"},
        {"--headless --script s --frame-step 1e-30", "for --frame-step"},
        {"--headless --script s --frame-step 0.02s", "for --frame-step"},
        {"--screen 0x720", "for --screen"},
        {"--screen 1280x0", "for --screen"},
        {"--screen 99999x720", "for --screen"},
        {"--screen 1280", "for --screen"},
        {"--screen 1280.5x720", "for --screen"},
        {"--screen -1280x720", "for --screen"},
        {"--quality 7", "for --quality"},
        {"--quality -1", "for --quality"},
        {"--quality 2.5", "for --quality"},
        {"--frames 0", "for --frames"},
        {"--frames 99999999999", "for --frames"},
        {"--frames 10000001", "for --frames"},
        {"--scene ''", "for --scene"},
        {"--screenshot a.png", "--screenshot FILE needs --frames N"},
        {"--headless", "--headless needs --script FILE"},
    };
    for (const Case& c : cases) {
        auto parsed = parseOptions(split(c.line), true);
        ASSERT_FALSE(parsed) << c.line;
        EXPECT_NE(parsed.error().find(c.error), std::string::npos) << c.line << ": " << parsed.error();
    }
    // The window's options are unknown where there is no window.
    EXPECT_EQ(parseOptions(split("--headless --script s --quality 2"), false).error(),
              "unknown option \"--quality\"");
}

TEST(Options, TheBoundsThemselvesAndEveryOptionAreTaken) {
    auto o = parseOptions(split("--headless --script s.txt --data-dir /d --frame-step 1 --screen 16x16384 "
                                "--offscreen --fullscreen --quality 6 --frames 10000000 --screenshot a.png "
                                "--scene hlScena --title ''"),
                          true);
    ASSERT_TRUE(o) << o.error();
    EXPECT_TRUE(o->headless && o->offscreen && o->fullscreen);
    EXPECT_EQ(o->script, "s.txt");
    EXPECT_EQ(o->dataDir, "/d");
    EXPECT_EQ(o->frameStep, 1.0f);
    EXPECT_EQ(o->screen.x, 16.0f);
    EXPECT_EQ(o->screen.y, 16384.0f);
    EXPECT_EQ(o->quality, 6);
    EXPECT_EQ(o->screenshotFrames, 10000000);
    EXPECT_EQ(o->screenshotPath, "a.png");
    EXPECT_EQ(o->scene, "hlScena");
    EXPECT_EQ(o->title, "");
    auto low = parseOptions(split("--headless --script s --frame-step 0.0001 --quality 0 --frames 1"), true);
    ASSERT_TRUE(low) << low.error();
    EXPECT_FALSE(low->dataDir); // the environment's folder
}

TEST(Options, HelpAndVersionAnswerAndARefusedLineGoesToErrWithTheUsage) {
    std::ostringstream out, err;
    EXPECT_EQ(answerInfoOptions(parseOptions(split("--help --version"), false), false, out, err), 0);
    EXPECT_EQ(out.str(), usageText(false) + "tambrel " + platform::versionText() + "\n");
    EXPECT_EQ(err.str(), "");
    // A bad value is not hidden behind --help: the whole line is checked.
    std::ostringstream out2, err2;
    EXPECT_EQ(answerInfoOptions(parseOptions(split("--help --frame-step 1e30"), true), true, out2, err2), 1);
    EXPECT_EQ(out2.str(), "");
    EXPECT_EQ(err2.str(),
              "tambrel: bad value \"1e30\" for --frame-step: seconds from 0.0001 to 1\n" + usageText(true));
    std::ostringstream out3, err3;
    EXPECT_EQ(answerInfoOptions(parseOptions(split("--headless --script s"), false), false, out3, err3),
              std::nullopt);
}

} // namespace options_test
