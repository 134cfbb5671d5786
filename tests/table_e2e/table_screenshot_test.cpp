// The table as a person meets it: the real executable in a real window under Xvfb, opened on the table
// (--scene hlScena) with a game of two persons that a headless run set up through the menus, clicked with
// real X mouse events: "Throw", then each die as it hovers. Once the dice lie on the felt the window writes a screenshot (F12), which must show the felt,
// the dice on it and the turn's labels; the game saved at the end must hold the throw.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    const unsigned char* at(int x, int y) const {
        return &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
    }
    // Pixels in the box for which `pred(r, g, b)` holds.
    template <class P>
    int count(int x0, int y0, int x1, int y1, P pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = at(x, y);
                n += pred(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
};

Image load(const fs::path& path) {
    Image img;
    int n = 0;
    unsigned char* p = stbi_load(path.string().c_str(), &img.w, &img.h, &n, 3);
    if (p) {
        img.px.assign(p, p + static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h) * 3);
        stbi_image_free(p);
    }
    return img;
}

std::string readFile(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

const char* testDisplay() {
    const char* d = std::getenv("TAMBREL_TEST_DISPLAY");
    return d && *d ? d : nullptr;
}

// The game in its window, stopped with SIGTERM (a quit that saves) when the test is done with it.
class Game {
public:
    Game(const std::string& display, const fs::path& dir, const std::string& args) : display_(display), dir_(dir) {
        const std::string resources = std::string(TAMBREL_RESOURCES_DIR) + ":" + TAMBREL_GENERATED_RESOURCES_DIR;
        std::string cmd = "env DISPLAY=" + display + " SDL_AUDIODRIVER=dummy TAMBREL_RESOURCES_PATH='" + resources +
                          "' XDG_DATA_HOME='" + dir.string() + "' '" + TAMBREL_EXE + "' --data-dir '" + dir.string() +
                          "' " + args + " > '" + (dir / "out.txt").string() + "' 2>&1 & echo $! > '" + (dir / "pid").string() + "'";
        if (std::system(cmd.c_str()) != 0) return;
        for (int i = 0; i < 50 && pid_.empty(); ++i) {
            sleepMs(20);
            pid_ = readFile(dir / "pid");
        }
        pid_ = pid_.substr(0, pid_.find('\n'));
    }
    ~Game() { stop(); }

    bool started() const { return !pid_.empty(); }
    bool waitForFirstFrame() const {
        for (int i = 0; i < 500; ++i) {
            if (output().find("first frame") != std::string::npos) return true;
            sleepMs(20);
        }
        return false;
    }
    // xdotool on the game's own window (found by its process); true when it ran.
    bool xdotool(const std::string& args) const {
        std::string cmd = "DISPLAY=" + display_ + " timeout 20 xdotool search --sync --pid " + pid_ + " --name Tambrel " + args +
                          " >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }
    bool click(int x, int y) const {
        return xdotool("mousemove --window %1 --sync " + std::to_string(x) + " " + std::to_string(y)) &&
               (sleepMs(60), xdotool("click --window %1 1"));
    }
    bool stop() {
        if (pid_.empty()) return true;
        std::system(("kill -TERM " + pid_ + " 2>/dev/null").c_str());
        bool gone = false;
        for (int i = 0; i < 250 && !gone; ++i) {
            sleepMs(20);
            gone = std::system(("kill -0 " + pid_ + " 2>/dev/null").c_str()) != 0;
        }
        pid_.clear();
        return gone;
    }
    std::string output() const { return readFile(dir_ / "out.txt"); }

private:
    std::string display_;
    fs::path dir_;
    std::string pid_;
};

TEST(TableEndToEndX, MidTurnScreenshotShowsTheDiceOnTheFeltAndTheTurnLabels) {
    const char* display = testDisplay();
    if (!display) GTEST_SKIP() << "TAMBREL_TEST_DISPLAY is not set (scripts/test starts Xvfb and sets it)";
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";

    const fs::path dir = fs::temp_directory_path() / "tambrel-e2e-table";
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
    Game game(display, dir, "--scene hlScena");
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

    // On a busy machine a key can go astray: press F12 again until a screenshot has been written.
    const fs::path shot = dir / "tambrel-screenshot-1.png";
    for (int attempt = 0; attempt < 4 && !fs::exists(shot); ++attempt) {
        ASSERT_TRUE(game.xdotool("key --window %1 F12"));
        for (int i = 0; i < 100 && !fs::exists(shot); ++i) sleepMs(20);
    }
    sleepMs(150);
    EXPECT_TRUE(game.stop()) << "the window closes on SIGTERM";
    ASSERT_TRUE(fs::exists(shot)) << game.output();

    const Image img = load(shot);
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
}

} // namespace
