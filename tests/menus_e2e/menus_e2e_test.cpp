// A person's whole way through the application in a real window under Xvfb, with real X events: the
// main menu, a new game with two names typed with their diacritics and a computer player, a throw at the
// table, the window closed with its close button, and a second start that continues the saved game
// after a look at the settings. Each screen is photographed (F12) and checked for its labels' pixels;
// the screenshots are kept in the test output folder.

#include "tests/support/x_game.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using namespace tambrel_test;

// At 1280 × 720 the menus' canvas (1920 × 1080, centred) is drawn at two thirds: a canvas point (x, y)
// from the centre, y up, lies at these window pixels.
int px(float x) {
    return static_cast<int>(640 + x * 2 / 3);
}
int py(float y) {
    return static_cast<int>(360 - y * 2 / 3);
}

bool red(int r, int g, int b) {
    return r > 170 && g < 70 && b < 70;
}
bool white(int r, int g, int b) {
    return r > 200 && g > 200 && b > 200;
}
bool ink(int r, int g, int b) {
    return r + g + b > 600;
}

// A button of the menus, 620 × 120 canvas units at (0, y): its red face and its white caption.
int redIn(const Image& img, float y) {
    return img.count(px(-300), py(y + 50), px(300), py(y - 50), red);
}
int captionIn(const Image& img, float y) {
    return img.count(px(-300), py(y + 50), px(300), py(y - 50), white);
}

// The screenshots F12 has written into `dir` so far.
int shots(const fs::path& dir) {
    int n = 0;
    while (fs::exists(dir / ("tambrel-screenshot-" + std::to_string(n + 1) + ".png")))
        ++n;
    return n;
}

// A screenshot of the window now (F12 again while a busy machine loses the key; the newest file counts),
// copied to the output folder under `name`.
Image shoot(const XGame& game, const fs::path& dir, const std::string& name) {
    const int before = shots(dir);
    for (int attempt = 0; attempt < 8 && shots(dir) == before; ++attempt) {
        if (!game.xdotool("key --window %1 F12"))
            break;
        for (int i = 0; i < 100 && shots(dir) == before; ++i)
            sleepMs(20);
    }
    sleepMs(150);
    const fs::path shot = dir / ("tambrel-screenshot-" + std::to_string(shots(dir)) + ".png");
    fs::create_directories(TAMBREL_E2E_OUTPUT);
    std::error_code ec;
    fs::copy_file(shot, fs::path(TAMBREL_E2E_OUTPUT) / name, fs::copy_options::overwrite_existing, ec);
    return loadImage(shot);
}

// The names' letters that the X keyboard map lacks (ü, Ľ) are put on keys of their own first (x_keys), and
// a pause between the letters lets a busy window keep up.
bool typeSlowly(const XGame& game, const std::string& text) {
    return game.xdotool("type --delay 120 --window %1 '" + text + "'");
}

// The window manager's close button: WM_DELETE_WINDOW to the game's window.
bool closeWindow(const std::string& display, const fs::path& dir) {
    const std::string pid = readFile(dir / "pid").substr(0, readFile(dir / "pid").find('\n'));
    const std::string ids = (dir / "window.txt").string();
    std::string find =
        "DISPLAY=" + display + " xdotool search --pid " + pid + " --name Tambrel > '" + ids + "'";
    if (std::system(find.c_str()) != 0)
        return false;
    std::string id = readFile(ids);
    id = id.substr(0, id.find('\n'));
    return !id.empty() && std::system(("DISPLAY=" + display + " '" + X_CLOSE + "' " + id).c_str()) == 0;
}

bool processGone(const fs::path& dir) {
    const std::string pid = readFile(dir / "pid").substr(0, readFile(dir / "pid").find('\n'));
    for (int i = 0; i < 250; ++i) {
        if (std::system(("kill -0 " + pid + " 2>/dev/null").c_str()) != 0)
            return true;
        sleepMs(20);
    }
    return false;
}

std::string savedGame(const fs::path& dir) {
    const std::string show = std::string("'") + TAMBREL_TOOL + "' save show '" +
                             (dir / "stavhry18.dat").string() + "' > '" + (dir / "save.json").string() +
                             "' 2>&1";
    return std::system(show.c_str()) == 0 ? readFile(dir / "save.json") : std::string();
}

TEST(MenusEndToEndX, NewGameFromTheMenuThrowCloseTheWindowStartAgainAndContinue) {
    const OwnDisplay own;
    const char* display = own.name();
    if (!display)
        GTEST_SKIP() << "TAMBREL_TEST_DISPLAY is not set (scripts/test starts Xvfb and sets it)";
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool is not installed";

    ASSERT_EQ(
        std::system(("DISPLAY=" + std::string(display) + " '" + X_KEYS + "' Lcaron udiaeresis").c_str()), 0);

    // Its own folder per run: two builds testing on one machine must not share the pid file or the save.
    const fs::path dir = fs::temp_directory_path() / ("tambrel-e2e-menus-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        XGame game(display, dir);
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.waitForFirstFrame()) << game.output();
        sleepMs(300);

        // The first start: no saved game, so no "Continue"; the three other buttons with their captions.
        Image menu = shoot(game, dir, "1-menu.png");
        ASSERT_EQ(menu.w, 1280);
        EXPECT_LT(redIn(menu, 120), 500) << "no continue without a saved game";
        for (float y : {-20.0f, -160.0f, -300.0f}) {
            EXPECT_GT(redIn(menu, y), 15000) << y;
            EXPECT_GT(captionIn(menu, y), 400) << y;
        }

        // New game; the set-up: two persons typed in (one added with Enter), a computer player.
        ASSERT_TRUE(game.click(px(0), py(-20)));
        sleepMs(400);
        ASSERT_TRUE(game.click(px(-410), py(160)));
        ASSERT_TRUE(typeSlowly(game, "Ľubo"));
        ASSERT_TRUE(game.xdotool("key --window %1 Return"));
        sleepMs(100);
        ASSERT_TRUE(game.click(px(-410), py(160)));
        ASSERT_TRUE(typeSlowly(game, "Jürgen"));
        ASSERT_TRUE(game.click(px(-600), py(-120))); // Add
        ASSERT_TRUE(game.click(px(-410), py(20)));   // the computer switch
        ASSERT_TRUE(game.click(px(-410), py(160)));
        ASSERT_TRUE(typeSlowly(game, "Robo"));
        ASSERT_TRUE(game.click(px(-600), py(-120)));
        sleepMs(300);
        Image setup = shoot(game, dir, "2-player-setup.png");
        // Three lines at the top of the list, nothing below them; the hint above, the buttons' captions.
        EXPECT_GT(setup.count(px(70), py(230), px(800), py(100), white), 1500) << "three list lines";
        EXPECT_LT(setup.count(px(70), py(80), px(800), py(-380), white), 50) << "only three";
        EXPECT_GT(setup.count(px(-780), py(345), px(780), py(245), ink), 800) << "the hint";
        EXPECT_GT(setup.count(px(-780), py(-70), px(-410), py(-170), white), 150) << "Add";
        EXPECT_GT(setup.count(px(-400), py(-210), px(-30), py(-310), white), 300) << "Play";

        // Play; at the table "Throw" sits at the top right and the lifted dice hover in a row across the
        // felt: the pointer sweeps over the middle of the view, row by row, as a finger sliding over the
        // dice.
        ASSERT_TRUE(game.click(px(-220), py(-260)));
        sleepMs(1200);
        ASSERT_TRUE(game.click(1066, 140));
        sleepMs(900);
        for (int y = 300; y <= 480; y += 30) {
            EXPECT_TRUE(game.sweep(200, 1100, y, 30));
        }
        sleepMs(4500);
        Image table = shoot(game, dir, "3-table.png");
        auto green = [](int r, int g, int b) { return g > r + 40 && g > b + 20; };
        EXPECT_GT(table.count(300, 300, 980, 560, green), 120000) << "the felt";
        EXPECT_GT(table.count(310, 80, 650, 133, ink), 300) << "the player's name";

        // The window's close button quits, and the quit saves.
        ASSERT_TRUE(closeWindow(display, dir));
        ASSERT_TRUE(processGone(dir)) << game.output();
    }
    const std::string json = savedGame(dir);
    ASSERT_NE(json.find("\"meno\": \"Ľubo\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"meno\": \"Jürgen\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"meno\": \"Robo\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"pocHodov\": 1"), std::string::npos) << json;
    EXPECT_NE(json.find("\"typHraca\": 1"), std::string::npos) << json;

    {
        XGame game(display, dir);
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.waitForFirstFrame()) << game.output();
        sleepMs(300);
        Image menu = shoot(game, dir, "4-menu-again.png");
        EXPECT_GT(redIn(menu, 120), 15000) << "continue, with the saved game";
        EXPECT_GT(captionIn(menu, 120), 400);

        // A look at the settings, left with the back key.
        ASSERT_TRUE(game.click(px(0), py(-160)));
        sleepMs(400);
        Image settings = shoot(game, dir, "5-settings.png");
        auto yellow = [](int r, int g, int b) { return r > 200 && g > 190 && b < 80; };
        EXPECT_GT(settings.count(px(-300), py(345), px(300), py(255), yellow), 300) << "the title";
        EXPECT_GT(settings.count(px(-760), py(245), px(0), py(-385), white), 3000) << "the left column";
        EXPECT_GT(settings.count(px(250), py(220), px(800), py(-120), white), 1500) << "the switches";
        ASSERT_TRUE(game.xdotool("key --window %1 Escape"));
        sleepMs(400);

        ASSERT_TRUE(game.click(px(0), py(120)));
        sleepMs(1200);
        Image again = shoot(game, dir, "6-table-continued.png");
        EXPECT_GT(again.count(310, 80, 650, 133, ink), 300) << "the player's name";
        EXPECT_TRUE(game.stop());
    }
    // The screenshots are in the output folder; the run's own folder stays only for a failure's look.
    if (!::testing::Test::HasFailure())
        fs::remove_all(dir);
}

} // namespace
