// A person against a computer player in the real window under Xvfb, with real X mouse events: the person
// throws (a click on "Throw", the pointer swept across the hovering dice) and passes; the computer then
// plays its turn by itself and hands the table back, twice. The game saved at the quit holds both players'
// throws and the computer's turns in the log.

#include "tests/support/save_json.h"
#include "tests/support/x_game.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

using namespace tambrel_test;

// An enabled button is red. "Throw" sits at the top right, "Pass" under it.
bool cervene(const Image& img, int y0, int y1) {
    return img.w == 1280 && img.count(940, y0, 1195, y1,
                                      [](int r, int g, int b) { return r > 180 && g < 80 && b < 80; }) > 3000;
}
bool hodPovoleny(const Image& img) {
    return cervene(img, 85, 190);
}
bool dalsiPovoleny(const Image& img) {
    return cervene(img, 210, 315);
}
// The felt's green in the lower middle of the view; an interstitial or the pause curtain darkens it.
bool plstenViditelna(const Image& img) {
    return img.w == 1280 && img.count(300, 450, 980, 640,
                                      [](int r, int g, int b) { return g > r + 40 && g > b + 20; }) > 50000;
}

TEST(TableEndToEndX, APersonPlaysAgainstTheComputer) {
    const OwnDisplay own;
    const char* display = own.name();
    if (!display)
        GTEST_SKIP() << "TAMBREL_TEST_DISPLAY is not set (scripts/test starts Xvfb and sets it)";
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool is not installed";

    // A folder of this run's own: two runs at once must not share a pid file or a save.
    const fs::path dir = fs::temp_directory_path() / ("tambrel-e2e-computer-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    // Ada (a person) and Robo (the computer) at a brisk computer pace. Robo's first bank passes 3000
    // points, so the table shows its interstitial and lowers the curtain.
    nlohmann::json stav = stavJson({hracJson("Ada", 0), hracJson("Robo", 1, 2900)});
    stav["rychlostAutomatuSec"] = 0.3;
    ASSERT_TRUE(zapisStav(dir, stav));
    const std::string save = (dir / "stavhry18.dat").string();

    XGame game(display, dir, "--scene hlScena");
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForFirstFrame()) << game.output();
    sleepMs(300);

    // Screenshots are the test's eyes: it waits for what the table shows rather than for fixed times, so a
    // slow machine only makes it slower.
    int snimka = 0;
    // Every 3000 points the table shows an interstitial and lowers the pause curtain; a person closes the
    // one ("Close X" at the top right) and lifts the other (the pause control at the top left).
    auto pockaj = [&](auto podmienka, int pokusov) {
        for (int i = 0; i < pokusov; ++i) {
            const Image img = loadImage(game.screenshot(++snimka));
            if (podmienka(img)) {
                return true;
            }
            if (!plstenViditelna(img)) {
                game.click(1164, 72);
                sleepMs(400);
                if (!plstenViditelna(loadImage(game.screenshot(++snimka)))) {
                    game.click(143, 129);
                }
            }
            sleepMs(500);
        }
        return false;
    };
    bool pocitacHral = false;
    for (int kolo = 0; kolo < 2; ++kolo) {
        SCOPED_TRACE("round " + std::to_string(kolo + 1) + ", screenshots in " + dir.string());
        // The person: "Throw", the lifted dice swept across the middle of the felt, "Pass" once they lie.
        ASSERT_TRUE(pockaj(hodPovoleny, 20)) << game.output();
        ASSERT_TRUE(game.click(1066, 136)) << "xdotool reached the window";
        sleepMs(900);
        EXPECT_TRUE(game.sweep(200, 1100, 364, 24));
        game.xdotool("mousemove --window %1 --sync 640 700");
        // A die may come to rest leaning on another, with no face up: as a person would, the test taps
        // over the felt until the throw is complete (a tap throws such a die again; a tap on a lying die
        // only selects it).
        bool lezia = pockaj(dalsiPovoleny, 16);
        for (int y = 340; !lezia && y <= 600; y += 52) {
            for (int x = 250; !lezia && x <= 1150; x += 75) {
                game.click(x, y);
                lezia = x % 300 == 250 % 300 && dalsiPovoleny(loadImage(game.screenshot(++snimka)));
            }
        }
        ASSERT_TRUE(lezia || pockaj(dalsiPovoleny, 20)) << "the dice came to rest";
        for (int pokus = 0; pokus < 3; ++pokus) {
            EXPECT_TRUE(game.click(1066, 263));
            sleepMs(600);
            if (!dalsiPovoleny(loadImage(game.screenshot(++snimka)))) {
                break;
            }
        }

        // The computer plays by itself: "Throw" stays grey until the table is the person's again.
        const bool sivy = pockaj([](const Image& img) { return !hodPovoleny(img); }, 10);
        pocitacHral = pocitacHral || sivy;
        ASSERT_TRUE(pockaj(hodPovoleny, 60)) << "the computer handed the table back\n" << game.output();
    }
    EXPECT_TRUE(pocitacHral) << "a screenshot caught the computer's turn";
    EXPECT_TRUE(game.stop()) << "the window closes on SIGTERM";

    const std::string show = "'" + std::string(TAMBREL_TOOL) + "' save show '" + save + "' > '" +
                             (dir / "save.json").string() + "' 2>&1";
    ASSERT_EQ(std::system(show.c_str()), 0) << readFile(dir / "save.json");
    const nlohmann::json ulozene = nlohmann::json::parse(readFile(dir / "save.json"));
    EXPECT_EQ(ulozene["hraci"]["hraci"][0]["pocHodov"], 2);
    EXPECT_GE(ulozene["hraci"]["hraci"][1]["pocHodov"].get<int>(), 2);
    EXPECT_EQ(ulozene["hraci"]["aktualHrac"], 0);
    EXPECT_EQ(ulozene["cisloKola"], 3);
    const std::string log = ulozene["logAutomatu"];
    int hlaviciek = 0;
    for (std::size_t p = log.find("-->Robo:"); p != std::string::npos; p = log.find("-->Robo:", p + 1)) {
        ++hlaviciek;
    }
    EXPECT_EQ(hlaviciek, 2) << log;
    if (!::testing::Test::HasFailure()) {
        fs::remove_all(dir);
    }
}

} // namespace
