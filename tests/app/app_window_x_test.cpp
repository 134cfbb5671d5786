// The notices of a run in a real window under Xvfb, clicked as a player clicks: Quit ends a second run on a
// held folder, OK closes the word about an unreadable save and the game goes on.
#include "model/save_file.h"
#include "tests/app/game_process.h"
#include "tests/model/sample_states.h"
#include "tests/model/temp_folder.h"
#include "tests/support/x_game.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using tambrel_test::sleepMs;
using tambrel_test::XGame;

// The notice's one button, at the centre of its bottom on a 1280×720 window.
constexpr int buttonX = 640, buttonY = 514;

// A click on the button, the pointer coming from elsewhere as a player's does, and the button held for a
// moment. FIXME: a quick click (press and release within one poll of the window's events) on an
// immediate-mode window's button is often lost in a window under Xvfb; a held one never is.
bool clickButton(const XGame& game) {
    const std::string at = std::to_string(buttonX) + " " + std::to_string(buttonY);
    bool ok = game.xdotool("mousemove --window %1 --sync 100 100") &&
              game.xdotool("mousemove --window %1 --sync " + at);
    sleepMs(60);
    ok = ok && game.xdotool("mousedown --window %1 1");
    sleepMs(150);
    return ok && game.xdotool("mouseup --window %1 1");
}

bool gone(const fs::path& dir, int seconds) {
    const std::string pid = tambrel_test::readFile(dir / "pid");
    for (int i = 0; i < seconds * 50; ++i) {
        if (std::system(("kill -0 " + pid.substr(0, pid.find('\n')) + " 2>/dev/null").c_str()) != 0) {
            return true;
        }
        sleepMs(20);
    }
    return false;
}

TEST(AppWindowX, QuitEndsASecondRunAndOkLetsTheGameGoOn) {
    const tambrel_test::OwnDisplay own;
    const char* display = own.name();
    if (!display) {
        GTEST_SKIP() << "TAMBREL_TEST_DISPLAY is not set";
    }
    if (std::system("command -v xdotool >/dev/null") != 0) {
        GTEST_SKIP() << "xdotool is not installed";
    }
    model_test::TempFolder dir;
    stavHry state = model_test::threePlayers();
    state.hraci.aktualHrac = 0;
    ASSERT_FALSE(model::writeStateFile(dir / model::saveFileName, state));
    {
        model_test::writeBytes(dir / "a.script", "scene hlScena\nprint txtPocetKol\nwait 100000\n");
        app_test::Game holder(dir, "--headless --script '" + (dir / "a.script").string() + "'", "", "a.txt");
        ASSERT_TRUE(holder.waitFor("7\n")) << holder.output();
        const std::string before = model_test::readBytes(dir / model::saveFileName);
        XGame second(display, dir.path());
        ASSERT_TRUE(second.started());
        ASSERT_TRUE(second.waitForFirstFrame()) << second.output();
        EXPECT_NE(second.output().find("is in use by another run"), std::string::npos) << second.output();
        sleepMs(300);
        EXPECT_FALSE(gone(dir.path(), 1)) << "the window waits for the player";
        ASSERT_TRUE(clickButton(second));
        EXPECT_TRUE(gone(dir.path(), 5)) << "Quit ends the run";
        EXPECT_EQ(model_test::readBytes(dir / model::saveFileName), before);
        holder.signal(SIGTERM);
        EXPECT_EQ(holder.wait(), 128 + SIGTERM);
    }

    fs::remove(dir / model::saveFileName);
    fs::create_directory(dir / model::saveFileName);
    XGame game(display, dir.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForFirstFrame()) << game.output();
    sleepMs(300);
    // The main menu's Quit, below the notice: the notice takes the press while it is up.
    ASSERT_TRUE(game.click(640, 585));
    EXPECT_FALSE(gone(dir.path(), 1)) << "the notice keeps presses from the menu";
    ASSERT_TRUE(clickButton(game));
    EXPECT_FALSE(gone(dir.path(), 1)) << "OK closes the notice, not the game";
    ASSERT_TRUE(game.click(640, 585));
    EXPECT_TRUE(gone(dir.path(), 5)) << "the menu's Quit, once the notice is closed";
    EXPECT_NE(game.output().find("error: the game is not saved"), std::string::npos) << game.output();
    EXPECT_TRUE(fs::is_directory(dir / model::saveFileName));
}

} // namespace
