// Scripts through the runner: every command, output of print and state, and the line that stops it.

#include "engine/app/runner.h"
#include "engine/core/log.h"
#include "tests/engine/probe.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace runner_test {

using namespace engine;
using enginetest::probeLog;

namespace {
int run(Runner& runner, const std::string& script, std::string& out) {
    std::istringstream in(script);
    std::ostringstream o;
    int status = runner.runScript(in, o);
    out = o.str();
    return status;
}
} // namespace

TEST(Runner, ScriptDrivesScenesTapsAndPrints) {
    const auto fixtures = enginetest::useFixtures();
    Runner runner;
    Runner::setStateText([] { return std::string("round 1\n"); });
    std::string out;
    int status = run(runner,
                     "# a comment, then a blank line\n\n"
                     "scene basic\n"
                     "print txtCas\n"
                     "tap tlHod\n"
                     "tap kocka1\n"
                     "wait 0.5\n"
                     "frames 2\n"
                     "key back 0.1\n"
                     "state\n"
                     "scene second\n",
                     out);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "00:00:00\nround 1\n");
    EXPECT_EQ(std::count(probeLog().begin(), probeLog().end(), "ovladanie.hod"), 1);
    EXPECT_EQ(std::count(probeLog().begin(), probeLog().end(), "kocka1.down"), 1);
    EXPECT_EQ(runner.app().scene()->name(), "second");
    Runner::setStateText(nullptr);
}

TEST(Runner, TheFirstBadLineStopsTheScriptWithItsNumber) {
    const auto fixtures = enginetest::useFixtures();
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"scene basic\nfly away\nprint txtCas\n", "script line 2: unknown command \"fly\""},
        {"scene basic\ntap nikto\n", "script line 2: no active object \"nikto\""},
        {"scene basic\n\ntap txtSkryty\n", "script line 3: no active object \"txtSkryty\""},
        {"scene nowhere\n", "script line 1: scene \"nowhere\" not found"},
        {"frames x\n", "script line 1: usage: frames N"},
        {"key warp\n", "script line 1: unknown key \"warp\""},
        {"state\n", "script line 1: no game state"},
        {"tapat 1\n", "script line 1: usage: tapat X Y"},
    };
    for (const auto& c : cases) {
        Runner runner;
        LogCapture log;
        std::string out;
        EXPECT_EQ(run(runner, c.script, out), 1) << c.script;
        ASSERT_FALSE(log.lines().empty()) << c.script;
        EXPECT_NE(log.lines().back().text.find(c.error), std::string::npos) << log.lines().back().text;
        EXPECT_EQ(out, "") << c.script;
    }
}

TEST(Runner, PrintOfA3DObjectGivesItsScreenPointAndSize) {
    const auto fixtures = enginetest::useFixtures();
    Runner runner;
    ASSERT_TRUE(runner.loadScene("basic"));
    std::string out;
    ASSERT_EQ(run(runner, "print kocka1\n", out), 0);
    // The point is the one a tap goes to; the size is the unit box's extent on the screen.
    auto at = runner.tapPoint("kocka1");
    ASSERT_TRUE(at);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "kocka1 x=%d y=%d w=%d h=%d", &x, &y, &w, &h), 4) << out;
    EXPECT_NEAR(x, at->x, 0.5f);
    EXPECT_NEAR(y, at->y, 0.5f);
    // One unit at about 14 units from a 60 degree camera on a 720 pixel screen: some 50 pixels across.
    EXPECT_GT(w, 30);
    EXPECT_LT(w, 120);
    EXPECT_GT(h, 30);
    EXPECT_LT(h, 120);
}

TEST(Runner, AWaitThatCanNeverEndFailsInsteadOfHanging) {
    const auto fixtures = enginetest::useFixtures();
    Runner runner;
    ASSERT_TRUE(runner.loadScene("basic"));
    runner.app().time().timeScale = 0;
    Status s = runner.waitSeconds(1);
    EXPECT_FALSE(s);
    EXPECT_NE(s.error().find("time scale 0"), std::string::npos);
}

TEST(Runner, ScriptWaitsCountRealSecondsSoAPausedGameStillWaitsAndKeyNamesIgnoreCase) {
    const auto fixtures = enginetest::useFixtures();
    Runner runner; // a frame step of 1/50 s
    ASSERT_TRUE(runner.loadScene("basic"));
    runner.app().time().timeScale = 0;
    const long long before = runner.app().time().frameCount;
    std::string out;
    EXPECT_EQ(run(runner, "wait 1\nframes 3\nkey Escape\nkey ESCAPE 0.1\nkey escape\n", out), 0);
    const long long waited = runner.app().time().frameCount - before;
    // 50 frames of waiting, 3 frames, and each key press takes a frame down and a frame up (and 0.1 s).
    EXPECT_EQ(waited, 50 + 3 + 2 + 7 + 2);
    EXPECT_EQ(runner.app().time().time, 0.0) << "game time stood still throughout";
    runner.app().time().timeScale = 1;
}

} // namespace runner_test
