// The executable's save at quit, run as a user runs it: headless scripts and the window, ended by their
// script, by a failing disk or by a signal, and where their errors are written.
#include "model/save_file.h"
#include "tests/app/game_process.h"
#include "tests/model/sample_states.h"
#include "tests/model/temp_folder.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using app_test::Game;
using model_test::readBytes;
using model_test::writeBytes;

class AppSave : public ::testing::Test {
protected:
    std::string script(const std::string& text) {
        writeBytes(dir / "s.script", text);
        return "--headless --script '" + (dir / "s.script").string() + "'";
    }
    std::string logFile() { return readBytes(dir / "tambrel.log"); }
    stavHry saved() {
        auto read = model::readStateFile(dir / model::saveFileName);
        EXPECT_TRUE(read.state) << read.error;
        return read.state.value_or(stavHry());
    }
    static int stopLines(const stavHry& s) {
        int n = 0;
        for (auto at = s.logAutomatu.find("------- STOP -------"); at != std::string::npos;
             at = s.logAutomatu.find("------- STOP -------", at + 1)) {
            ++n;
        }
        return n;
    }

    model_test::TempFolder dir;
};

TEST_F(AppSave, LoadErrorsReachTheLogFileInScriptsAndInAWindowOpenedOnTheTable) {
    for (const std::string& args :
         {script("frames 2\n"), std::string("--offscreen --scene hlScena --frames 2")}) {
        writeBytes(dir / model::saveFileName, "damaged");
        fs::remove(dir / "tambrel.log");
        Game game(dir, args);
        EXPECT_EQ(game.wait(), 0) << args << ": " << game.output();
        EXPECT_NE(logFile().find("error: cannot read save file " + (dir / model::saveFileName).string()),
                  std::string::npos)
            << args << ": " << logFile();
        for (const auto& e : fs::directory_iterator(dir.path())) {
            if (e.path().filename().string().rfind("stavhry18.dat.bad", 0) == 0) {
                fs::remove(e.path());
            }
        }
    }
}

TEST_F(AppSave, ASaveThatFailsAtQuitFailsTheScriptedRun) {
    ASSERT_FALSE(model::writeStateFile(dir / model::saveFileName, model_test::bigLog(256 << 10)));
    const std::string before = readBytes(dir / model::saveFileName);
    // Files stop at 50 KB (for root too), and a write past that fails instead of killing the game.
    Game game(dir, script("scene hlScena\nframes 2\n"), "trap '' XFSZ; ulimit -f 100;");
    EXPECT_EQ(game.wait(), 1) << game.output();
    EXPECT_NE(logFile().find("error: cannot save " + (dir / model::saveFileName).string()), std::string::npos)
        << logFile();
    EXPECT_EQ(readBytes(dir / model::saveFileName), before);
}

TEST_F(AppSave, SigtermAndSigintEndAHeadlessRunThroughOneSave) {
    for (int sig : {SIGTERM, SIGINT}) {
        stavHry state = model_test::threePlayers();
        state.hraci.aktualHrac = 0; // a person's turn: nothing changes while the script waits
        // A log of some megabytes, so that the save takes a while for the signals that follow the first.
        state.logAutomatu = model_test::bigLog(4 << 20).logAutomatu;
        ASSERT_FALSE(model::writeStateFile(dir / model::saveFileName, state));
        Game game(dir, script("scene hlScena\nprint txtPocetKol\nwait 100000\n"));
        ASSERT_TRUE(game.waitFor("7\n")) << game.output();
        // The first signal asks for the quit; the ones after it arrive while it saves and change nothing.
        for (int i = 0; i < 2000 && !game.exited(); ++i) {
            game.signal(sig);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        EXPECT_EQ(game.exited() ? game.status() : game.wait(), 128 + sig) << game.output();
        stavHry back = saved();
        EXPECT_EQ(stopLines(back), 1) << "saved once, after the table's stop line";
        EXPECT_EQ(back.hraci, state.hraci);
        EXPECT_NE(logFile().find("quitting on signal " + std::to_string(sig)), std::string::npos);
    }
}

TEST_F(AppSave, SigtermEndsAWindowRunThroughOneSave) {
    ASSERT_FALSE(model::writeStateFile(dir / model::saveFileName, model_test::threePlayers()));
    Game game(dir, "--offscreen --scene hlScena");
    ASSERT_TRUE(game.waitFor("first frame")) << game.output();
    game.signal(SIGTERM);
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(), 0) << game.output();
    EXPECT_EQ(stopLines(saved()), 1);
}

} // namespace
