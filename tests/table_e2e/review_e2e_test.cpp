// The review at the end of a game, in the real window under Xvfb: the computer plays the game's last turn,
// a real X click on the results panel's Review button opens the review window, and the window shows, for
// each player, exactly the figures that `tambrel-tool review` gives from the record kept beside the save
// (a person's costly decision of an earlier run with its dice, and the computer's turn of this one).

#include "tests/support/save_json.h"
#include "tests/support/x_game.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

using namespace tambrel_test;

// The Review button's blue (0.15, 0.35, 0.6), and where it lies on the screenshot: its pixels' box. The
// pause control at the top left and the house banner's "No ads" at the bottom left share the blue.
struct Box {
    int n = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Box modre(const Image& img) {
    Box b;
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            if ((x < 220 && y < 200) || (x < 200 && y > 600)) {
                continue;
            }
            const unsigned char* p = img.at(x, y);
            if (std::abs(p[0] - 38) < 10 && std::abs(p[1] - 89) < 10 && std::abs(p[2] - 153) < 10) {
                ++b.n;
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
        }
    }
    return b;
}

std::string format(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

// The review's English text as the window writes it, from the tool's summaries.
std::string ocakavany(const nlohmann::json& hraci) {
    std::string out;
    for (const nlohmann::json& p : hraci) {
        out += p["name"].get<std::string>() + "\n";
        out += "  gave away " + format("%.1f", p["givenAway"].get<double>()) +
               " expected points against the best play\n";
        out += "  chose the best " + std::to_string(p["bestChosen"].get<int>()) + " of " +
               std::to_string(p["decisions"].get<int>()) + " times\n";
        if (!p["costliest"].empty()) {
            out += "  costliest decisions:\n";
            for (const nlohmann::json& d : p["costliest"]) {
                out += "    turn " + std::to_string(d["turn"].get<int>()) + ", " +
                       std::to_string(d["points"].get<int>()) + " points, dice " +
                       d["dice"].get<std::string>() + ", " +
                       (d["throwOn"].get<bool>() ? "threw on" : "banked") + ": -" +
                       format("%.1f", d["givenAway"].get<double>()) + "\n";
            }
        }
        out += "  luck: banked " + std::to_string(p["banked"].get<int>()) + ", own choices average " +
               std::to_string(std::lround(p["expected"].get<double>())) + ", difference " +
               format("%+.0f", p["luck"].get<double>()) + "\n";
    }
    return out;
}

TEST(TableEndToEndX, TheReviewButtonShowsTheKeptRecordsFigures) {
    const OwnDisplay own;
    const char* display = own.name();
    if (!display)
        GTEST_SKIP() << "TAMBREL_TEST_DISPLAY is not set (scripts/test starts Xvfb and sets it)";
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool is not installed";

    const fs::path dir = fs::temp_directory_path() / ("tambrel-e2e-review-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    // The last round: Ada reached the limit, and Robo (the computer, last in the round) throws once more;
    // the game ends with his turn.
    nlohmann::json stav = stavJson({hracJson("Ada", 0, 10000), hracJson("Robo", 1, 9950)});
    stav["rychlostAutomatuSec"] = 0.3;
    stav["koniecHry"] = true;
    stav["hraci"]["aktualHrac"] = 1;
    stav["hraci"]["hraci"][0]["pocHodov"] = 1;
    ASSERT_TRUE(zapisStav(dir, stav));
    // Ada's one decision of an earlier run is kept beside the save: from a throw of 1 2 3 4 5 5 she took
    // the one and a five and threw on, 50 expected points below taking the one alone.
    {
        const nlohmann::json tah = {{"player", 0},
                                    {"turn", 1},
                                    {"thrown", {1, 1, 1, 1, 2, 0}},
                                    {"points", 0},
                                    {"taken", {1, 0, 0, 0, 1, 0}},
                                    {"throwOn", true},
                                    {"best", 600.0},
                                    {"made", 550.0}};
        const nlohmann::json zaznam = {{"names", {"Ada", "Robo"}}, {"game", "an earlier run"},
                                       {"turns", {1, 0}},          {"banked", {1550, 0}},
                                       {"decisions", {tah}},       {"throws", {1, 0}}};
        std::ofstream(dir / "review.json") << zaznam.dump();
    }
    // The script only looks: every two seconds it prints what the table's controller tells of itself.
    {
        std::ofstream script(dir / "look.script");
        for (int i = 0; i < 90; ++i) {
            script << "wait 2\nprint ovladanie\n";
        }
    }
    XGame game(display, dir, "--scene hlScena --script '" + (dir / "look.script").string() + "'");
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForFirstFrame()) << game.output();

    // The results panel comes with the Review button once Robo has played; it zooms in, so the test waits
    // until the button has kept its place for two screenshots.
    int snimka = 0;
    Box tlacidlo;
    for (int i = 0; i < 120; ++i) {
        const Box b = modre(loadImage(game.screenshot(++snimka)));
        if (b.n > 4000 && tlacidlo.n > 4000 && b.x0 == tlacidlo.x0 && b.y0 == tlacidlo.y0) {
            break;
        }
        tlacidlo = b;
        sleepMs(500);
    }
    ASSERT_GT(tlacidlo.n, 4000) << "the results panel's Review button, screenshots in " << dir << "\n"
                                << game.output();
    EXPECT_EQ(game.output().find("review=open"), std::string::npos) << "closed until asked for";
    ASSERT_TRUE(game.click((tlacidlo.x0 + tlacidlo.x1) / 2, (tlacidlo.y0 + tlacidlo.y1) / 2));

    std::string vypis;
    for (int i = 0; i < 100 && vypis.find("review=open") == std::string::npos; ++i) {
        sleepMs(100);
        vypis = game.output();
    }
    const std::size_t od = vypis.rfind("review=open\n");
    ASSERT_NE(od, std::string::npos) << "the Review button opened the review\n" << vypis;
    // The figures of the record kept beside the save, as the tool gives them.
    const std::string tool = "'" + std::string(TAMBREL_TOOL) + "' review '" + (dir / "review.json").string() +
                             "' --json > '" + (dir / "review.out").string() + "' 2>&1";
    ASSERT_EQ(std::system(tool.c_str()), 0) << readFile(dir / "review.out");
    const nlohmann::json hraci = nlohmann::json::parse(readFile(dir / "review.out"));
    ASSERT_EQ(hraci.size(), 2u);
    EXPECT_EQ(hraci[0]["name"], "Ada");
    EXPECT_EQ(hraci[1]["name"], "Robo");
    ASSERT_EQ(hraci[0]["costliest"].size(), 1u) << "the kept decision";
    EXPECT_EQ(hraci[0]["costliest"][0]["dice"], "[1] 2 3 4 [5] 5");
    EXPECT_GT(hraci[1]["decisions"].get<int>() + hraci[1]["turns"].get<int>(), 0) << "Robo's turn is in it";
    const std::string text = ocakavany(hraci);
    EXPECT_EQ(vypis.substr(od + 12, text.size()), text);
    EXPECT_TRUE(game.stop()) << "the window closes on SIGTERM";
    if (!::testing::Test::HasFailure()) {
        fs::remove_all(dir);
    }
}

} // namespace
