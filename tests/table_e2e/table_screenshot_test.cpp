// The table as a person meets it: the real executable in a real window under Xvfb, opened on the table
// (--scene hlScena) with a game of two persons that a headless run set up through the menus, clicked with
// real X mouse events: "Throw", then each die as it hovers. Once the dice lie on the felt the window writes
// a screenshot (F12), which must show the felt, the dice on it and the turn's labels; the game saved at the
// end must hold the throw.

#include "tests/support/x_game.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace tambrel_test;

TEST(TableEndToEndX, MidTurnScreenshotShowsTheDiceOnTheFeltAndTheTurnLabels) {
    const OwnDisplay own;
    const char* display = own.name();
    if (!display)
        GTEST_SKIP() << "TAMBREL_TEST_DISPLAY is not set (scripts/test starts Xvfb and sets it)";
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool is not installed";

    // A folder of this run's own: two runs at once must not share a pid file or a save.
    const fs::path dir = fs::temp_directory_path() / ("tambrel-e2e-table-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Two persons, set up as a player does it from the main menu; the headless run saves at its end.
    {
        std::ofstream script(dir / "setup.script");
        script << "tap tlNovaHra\ntap InpFmenoHraca\ntype Hráč 1\nkey enter\n"
                  "tap InpFmenoHraca\ntype Hráč 2\nkey enter\n";
    }
    const std::string setup = std::string("'") + TAMBREL_EXE + "' --headless --data-dir '" + dir.string() +
                              "' --script '" + (dir / "setup.script").string() + "' > '" +
                              (dir / "setup.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(setup.c_str()), 0) << readFile(dir / "setup.txt");
    XGame game(display, dir, "--scene hlScena");
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForFirstFrame()) << game.output();
    sleepMs(300);

    // At 1280 × 720 "Throw" sits at the top right, under the banner band; the lifted dice hover in a row
    // across the middle of the felt, about 149 pixels apart.
    ASSERT_TRUE(game.click(1066, 140)) << "xdotool reached the window";
    sleepMs(900); // the 0.5 s lift
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(game.click(276 + 149 * i, 364));
        sleepMs(40);
    }
    sleepMs(4500); // the dice fall, roll and settle

    const fs::path shot = game.screenshot(1);
    EXPECT_TRUE(game.stop()) << "the window closes on SIGTERM";
    ASSERT_TRUE(fs::exists(shot)) << game.output();

    const Image img = loadImage(shot);
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);
    auto green = [](int r, int g, int b) { return g > r + 40 && g > b + 20; };
    auto white = [](int r, int g, int b) { return r > 190 && g > 190 && b > 190; };
    auto ink = [](int r, int g, int b) { return r + g + b > 600; };
    // The felt fills the middle of the view, and the dice lie on it: white bodies among the green, below
    // the row where they hovered.
    EXPECT_GT(img.count(300, 300, 980, 560, green), 120000) << "the felt";
    EXPECT_GT(img.count(180, 345, 1100, 620, white), 2500) << "dice lying on the felt";
    // The turn strip: the current player's name and the captions and values of round, target and turn.
    EXPECT_GT(img.count(310, 80, 650, 133, ink), 300) << "the player's name";
    EXPECT_GT(img.count(310, 133, 830, 240, ink), 800) << "round, target and turn";
    // The two action buttons with their captions, and the players panel's ear at the left edge.
    EXPECT_GT(img.count(940, 85, 1195, 190, ink), 800) << "the throw button's caption";

    // The quit saved the game: the first person threw once.
    const std::string save = (dir / "stavhry18.dat").string();
    const std::string show = std::string("'") + TAMBREL_TOOL + "' save show '" + save + "' > '" +
                             (dir / "save.json").string() + "' 2>&1";
    ASSERT_EQ(std::system(show.c_str()), 0) << readFile(dir / "save.json") << game.output();
    const std::string json = readFile(dir / "save.json");
    EXPECT_NE(json.find("\"pocHodov\": 1"), std::string::npos) << json;
    if (!::testing::Test::HasFailure()) {
        fs::remove_all(dir);
    }
}

} // namespace
