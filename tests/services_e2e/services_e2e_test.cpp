// The desktop build's game services and house ads in a real window under Xvfb, with real X events: the
// person signs in from the main menu's game-services panel, continues a game against the computer that ends
// after one round (Ada stands at the limit, the computer plays its last turn), sees the house banner at the
// table, the results, the interstitial with its close button, and then the achievements and leaderboards
// screens with the win counted. The next run signs in by itself and still shows the achievement unlocked.
// Every screen is kept as a screenshot in the test output folder.

#include "config/build_config.h"
#include "tests/support/save_json.h"
#include "tests/support/x_game.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace tambrel_test;

// The menus' and the table's canvas (1920 × 1080) is drawn at two thirds in a 1280 × 720 window.
constexpr int ucho[] = {1243, 360};
constexpr int prihlasenie[] = {1113, 287};
constexpr int tablo[] = {1113, 387};
constexpr int uspechy[] = {1113, 487};
constexpr int pokracovat[] = {640, 280};

bool zelena(int r, int g, int b) {
    return g > 200 && r < 80 && b < 80;
}

// The colour of an unlocked achievement's line on the achievements screen.
bool zelenyText(int r, int g, int b) {
    return g > 200 && r > 80 && r < 150 && b > 80 && b < 150;
}

// The newest screenshot, copied to the output folder under `name`.
Image snimka(const XGame& game, const fs::path& dir, int& n, const std::string& name) {
    const fs::path shot = game.screenshot(++n);
    fs::copy_file(shot, dir / (name + ".png"), fs::copy_options::overwrite_existing);
    return loadImage(shot);
}

bool cakajNa(const XGame& game, const std::string& riadok, int sekundy) {
    for (int i = 0; i < sekundy * 10; ++i) {
        if (game.output().find(riadok) != std::string::npos)
            return true;
        sleepMs(100);
    }
    return false;
}

[[maybe_unused]] nlohmann::json profil(const fs::path& dir) {
    return nlohmann::json::parse(readFile(dir / "game_services.json"), nullptr, false);
}

TEST(GameServicesEndToEndX, SignInPlayToTheEndTheScreensAndTheAds) {
    const OwnDisplay own;
    const char* display = own.name();
    if (!display)
        GTEST_SKIP() << "TAMBREL_TEST_DISPLAY is not set (scripts/test starts Xvfb and sets it)";
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool is not installed";
    // The sign-in asks for a reachable network; the machine's own must not decide the test.
    ::setenv("TAMBREL_NETWORK", "online", 1);

    const fs::path dir = TAMBREL_E2E_OUTPUT;
    fs::remove_all(dir);
    fs::create_directories(dir);

    // Ada (a person, the signed-in user's entry) stands at the limit; Robo (the computer) has nothing. Ada's
    // pass ends the game, Robo plays the round's last turn and Ada wins with exactly 10000.
    nlohmann::json stav = stavJson({hracJson("Ada", 0, 10000), hracJson("Robo", 1)});
    stav["povolenyBankrot"] = false;
    stav["prehravatZvuky"] = false;
    stav["rychlostAutomatuSec"] = 0.3;
    stav["hraci"]["mojIndex"] = 0;
    ASSERT_TRUE(zapisStav(dir, stav));

    int n = 0;
    {
        XGame game(display, dir);
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.waitForFirstFrame()) << game.output();
        sleepMs(500);
        snimka(game, dir, n, "01-menu-signed-out");

        // The ear opens the game-services panel; Login signs in as the computer's user.
        ASSERT_TRUE(game.click(ucho[0], ucho[1]));
        sleepMs(700);
        ASSERT_TRUE(game.click(prihlasenie[0], prihlasenie[1]));
        ASSERT_TRUE(cakajNa(game, "game services: signed in as", 10)) << game.output();
        sleepMs(400);
        Image img = snimka(game, dir, n, "02-menu-signed-in");
        EXPECT_GT(img.count(875, 290, 945, 430, zelena), 5000) << "the ear of the open panel is green";

        // Continue: the table with the house banner across the top.
        ASSERT_TRUE(game.click(ucho[0] - 333, ucho[1])); // the ear of the open panel closes it
        sleepMs(700);
        ASSERT_TRUE(game.click(pokracovat[0], pokracovat[1]));
        ASSERT_TRUE(cakajNa(
            game, "ads: banner 1 requested with keywords [\"Tambrel game\"] extras {color_bg=9B30FF}", 10))
            << game.output();
        sleepMs(1500);
        snimka(game, dir, n, "03-table-banner");

        // Ada throws and passes with nothing kept: she stays at the limit, and the game ends after Robo's
        // turn.
        ASSERT_TRUE(game.click(1066, 136));
        sleepMs(900);
        EXPECT_TRUE(game.sweep(200, 1100, 364, 30));
        game.xdotool("mousemove --window %1 --sync 640 700");
        sleepMs(4500);
        snimka(game, dir, n, "04-table-thrown");
        // Pass takes a click only once the dice have settled, on game time, which a slow machine's long
        // frames stretch (on two busy cores they still rolled after 4.5 s): the click is given again until
        // the game has ended. Robo's turn ignores a person's clicks.
        bool skoncila = false;
        for (int pokus = 0; pokus < 18 && !skoncila; ++pokus) {
            ASSERT_TRUE(game.click(1066, 263));
            skoncila = cakajNa(game, "achievement unlocked", 5);
        }
        ASSERT_TRUE(skoncila) << game.output();
        sleepMs(1500);
        snimka(game, dir, n, "05-results");

        // Closing the results shows the interstitial over everything, and its close button takes it away.
        // The results zoom in on game time, which a slow machine's long frames stretch: a click that came
        // before their Close button stood there is given again.
        bool zobrazena = false;
        for (int pokus = 0; pokus < 5 && !zobrazena; ++pokus) {
            ASSERT_TRUE(game.click(640, 600));
            zobrazena = cakajNa(game, "ads: interstitial 2 shown", 4);
        }
        ASSERT_TRUE(zobrazena) << game.output();
        sleepMs(500);
        img = snimka(game, dir, n, "06-interstitial");
        EXPECT_GT(img.count(1080, 40, 1250, 104, [](int r, int g, int b) { return r + g + b > 600; }), 300)
            << "the close button's caption";
        EXPECT_LT(img.count(0, 300, 1280, 720, [](int r, int g, int) { return g > 90 && g > r + 30; }), 2000)
            << "the green felt is covered";
        ASSERT_TRUE(game.click(1165, 72));
        sleepMs(600);
        snimka(game, dir, n, "07-interstitial-closed");

        // The pause control lifts the curtain; the back key leaves the finished game for the menu, where the
        // panel's buttons open the achievements and the leaderboards.
        ASSERT_TRUE(game.click(143, 129));
        sleepMs(600);
        ASSERT_TRUE(game.xdotool("key --window %1 Escape"));
        sleepMs(1200);
        ASSERT_TRUE(game.click(ucho[0], ucho[1]));
        sleepMs(700);
        ASSERT_TRUE(game.click(uspechy[0], uspechy[1]));
        sleepMs(600);
        img = snimka(game, dir, n, "08-achievements");
        EXPECT_GT(img.count(60, 100, 1240, 640, zelenyText), 150) << "the unlocked achievement in green";
        ASSERT_TRUE(game.click(640, 645));
        sleepMs(500);
        ASSERT_TRUE(game.click(tablo[0], tablo[1]));
        sleepMs(600);
        snimka(game, dir, n, "09-leaderboards");
        ASSERT_TRUE(game.click(640, 585));
        sleepMs(500);
        snimka(game, dir, n, "10-menu-after");
        EXPECT_TRUE(game.stop());
    }
    const nlohmann::json p = profil(dir);
    ASSERT_TRUE(p.is_object()) << readFile(dir / "game_services.json");
    EXPECT_TRUE(p["achievements"][GPGSIds::achievement_sniper]["unlocked"].get<bool>());
    EXPECT_EQ(p["achievements"][GPGSIds::achievement_king_of_tambrel]["steps"], 1);
    EXPECT_EQ(p["leaderboards"][GPGSIds::leaderboard_score], 10000);
    EXPECT_EQ(p["leaderboards"][GPGSIds::leaderboard_victories], 1);

    // The next run signs in by itself (the saved game asks for it) and shows the same achievement unlocked.
    // Its screenshots are numbered from 1 again; the first run's are kept under their names.
    for (int i = 1; i <= n; ++i)
        fs::remove(dir / ("tambrel-screenshot-" + std::to_string(i) + ".png"));
    n = 0;
    {
        XGame game(display, dir);
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.waitForFirstFrame()) << game.output();
        ASSERT_TRUE(cakajNa(game, "game services: signed in as", 10)) << game.output();
        sleepMs(500);
        ASSERT_TRUE(game.click(ucho[0], ucho[1]));
        sleepMs(700);
        ASSERT_TRUE(game.click(uspechy[0], uspechy[1]));
        sleepMs(600);
        const Image img = snimka(game, dir, n, "11-achievements-next-run");
        EXPECT_GT(img.count(60, 100, 1240, 640, zelenyText), 150) << "still unlocked";
        EXPECT_TRUE(game.stop());
    }
    EXPECT_TRUE(profil(dir)["achievements"][GPGSIds::achievement_sniper]["unlocked"].get<bool>());
}

} // namespace
